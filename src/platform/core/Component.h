#pragma once
// Base of every behaviour attached to a scene object; the engine calls its life-cycle methods.
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace vel {

class Engine;
class GameObject;
class Transform;
class FieldVisitor;
class MethodVisitor;
class Routine;
class RoutineHandle;
class Collider2D;
struct Collision2D;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;

    /// Disabled components get no Start or Update; the object stays as it is.
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// Registered type name (namespace included), for logs and templates.
    std::string_view TypeName() const;
    /// "Object/Path (Type)" for log lines.
    std::string Describe() const;

    // Life cycle. Exceptions thrown from these are logged with the component and the object, and the game goes on.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics, delivered after the step to the components of both objects.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    /// Editor fields, in declaration order: templates, records and tables all go through this.
    virtual void Fields(FieldVisitor& /*visitor*/) {}
    /// Methods callable by name (the scheduler, button and animation event bindings).
    virtual void Methods(MethodVisitor& /*visitor*/) {}

    // Routines: owned by this component; they end silently when it is destroyed or its object deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Named-method scheduler (scaled time).
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    /// The same on real time, which goes on while the time scale is 0.
    void InvokeRealtime(std::string_view method, float delay, float rate = -1);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    /// Calls a method listed in Methods() by name; false (with an error line) when there is none.
    bool CallMethod(std::string_view method);

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable has run without a matching OnDisable
};

}  // namespace vel
