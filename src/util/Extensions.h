#pragma once
// Delayed calls owned by a component, and small list helpers.
#include <functional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

/// A required argument was null; names the parameter, as the list helpers promise.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName_(paramName) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

class Extensions {
public:
    using Action = std::function<void()>;

    /// Runs `callback` after `time` seconds of scaled time, as a routine of `owner`: never inside
    /// this call, and never once the owner's object is destroyed or deactivated.
    static void StartDelayMethod(vel::Component* owner, float time, Action callback);
    /// The same in real time; a `time` of 0 or less runs `callback` inside this call.
    static void StartDelayMethodRealTime(vel::Component* owner, float time, Action callback);
    /// The delayed calls, built but not started.
    static vel::Routine Delay(float time, Action callback);
    static vel::Routine DelayReal(float time, Action callback);

    /// A lazy view of `source` in which every element equal to `oldValue` reads as `newValue`.
    template <class Range, class T>
    static auto Replace(const Range* source, T oldValue, T newValue) {
        if (!source) throw ArgumentNullError("source");
        return *source | std::views::transform([oldValue, newValue](const auto& e) { return e == oldValue ? newValue : e; });
    }
    /// Replaces the first element equal to `oldValue` in place; its index, or -1.
    template <class T>
    static int Replace(std::vector<T>* source, const T& oldValue, const T& newValue) {
        if (!source) throw ArgumentNullError("source");
        for (std::size_t i = 0; i < source->size(); ++i)
            if ((*source)[i] == oldValue) {
                (*source)[i] = newValue;
                return static_cast<int>(i);
            }
        return -1;
    }
    /// Replaces every element equal to `oldValue` in place.
    template <class T>
    static void ReplaceAll(std::vector<T>* source, const T& oldValue, const T& newValue) {
        if (!source) throw ArgumentNullError("source");
        for (auto& e : *source)
            if (e == oldValue) e = newValue;
    }
};

/// Show, hide and cast helpers for scene objects and components.
class Extension {
public:
    static void Show(vel::GameObject* object);
    static void Show(vel::Component* component);
    static void Hide(vel::GameObject* object);
    static void Hide(vel::Component* component);
    /// The component as a T when it is one, else null (never an error).
    template <class T> static T* Cast(vel::Component* component) { return dynamic_cast<T*>(component); }
};
