#pragma once
// Identity and lifetime shared by scene objects and components.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace vel {

/// Shared with every Ref to the object: outlives it, so a Ref can tell that it is gone.
struct ObjectLife {
    bool destroyed = false;
};

/// Thrown when code reaches through a Ref whose object is gone (the engine logs it and goes on).
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->destroyed = true; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    std::uint64_t GetInstanceID() const { return id_; }

    /// True from the moment Destroy is called, though the memory lives until the end of the frame.
    bool IsDestroyed() const { return life_->destroyed; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }

protected:
    explicit Object(std::string name = {});
    void MarkDestroyed() { life_->destroyed = true; }

private:
    std::shared_ptr<ObjectLife> life_ = std::make_shared<ObjectLife>();
    std::string name_;
    std::uint64_t id_;
};

}  // namespace vel
