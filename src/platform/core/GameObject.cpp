/*
 * Builds scene objects through the current engine and answers questions that depend on the parent
 * chain, such as effective activity, scene and path. These are worked out by walking the
 * transforms on each call, while changes of activity and new components are reported to the
 * engine.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"

namespace vel {

GameObject::GameObject(Engine& engine, std::string name) : Object(std::move(name)), engine_(engine), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().Find(name); }

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    // A destroyed object only records the flag; the engine is not told.
    if (activeSelf_ == active || IsDestroyed()) {
        activeSelf_ = active;
        return;
    }
    // Under an inactive parent both values are false, so no callback runs.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was && !now) engine_.OnTreeDeactivated(*this);
    if (!was && now) engine_.OnTreeActivated(*this);
}

int GameObject::sceneId() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject().sceneId_;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner and storage are set before registration, so the engine receives an attached component.
    c.owner_ = this;
    components_.push_back(std::move(component));
    engine_.RegisterComponent(c);
    return c;
}

std::string GameObject::Path() const {
    std::string path = name();
    for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace vel
