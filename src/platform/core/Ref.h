#pragma once
// Ref<T>: a weak handle to a scene object or component that reads as null once it is destroyed.
#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace vel {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: refs are assigned null all the time
    Ref(T* object) : ptr_(object) {  // NOLINT
        if (object) life_ = object->life();
    }
    Ref(T& object) : Ref(&object) {}  // NOLINT
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}  // NOLINT

    /// The object, or nullptr when unset, destroyed or pending destruction.
    T* get() const { return (life_ && !life_->destroyed) ? ptr_ : nullptr; }
    /// Throws NullReferenceError when the object is gone, as the game's scripts expect.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return get() != nullptr; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    /// True when the Ref was set to an object that is now gone (a "destroyed" reference).
    bool IsDangling() const { return life_ && life_->destroyed; }
    void reset() { life_.reset(); ptr_ = nullptr; }

private:
    template <class U> friend class Ref;
    T& Checked() const {
        T* p = get();
        if (!p) throw NullReferenceError(IsDangling() ? "the object of this reference has been destroyed"
                                                      : "the reference is not set to an object");
        return *p;
    }

    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

/// Cast between Refs: null when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.get()));
}

}  // namespace vel
