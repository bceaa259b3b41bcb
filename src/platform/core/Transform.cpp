/*
 * Keeps a tree of local poses and derives world values by walking the parent links on each read;
 * no world value is cached. World setters convert through the parent's inverse and store local
 * values. SetParent also keeps the engine's root list in step: an object is either in its parent's
 * child list or among the roots.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace vel {

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Each turn scales, rotates, then offsets, giving a point in the next parent's space.
    // Unrotated, x = 1 with scale 2 and position 3 becomes 5, then 15 under an unscaled root at
    // 10.
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Recurses to the root first, then undoes each level downwards in reverse order: offset,
    // rotation, scale.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse() * (p - localPosition_);
    // An axis scaled to zero has no inverse, so it yields 0 rather than infinity.
    auto safeDiv = [](float v, float s) { return std::fabs(s) < 1e-12f ? 0.0f : v / s; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::set_position(Vector3 p) { localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p; }

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::set_rotation(Quaternion q) { set_localRotation(parent_ ? parent_->rotation().Inverse() * q : q); }

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // never make a cycle
    GameObject& self = owner_;
    Engine& engine = self.engine();
    bool wasActive = self.activeInHierarchy();
    // The world pose has to be read before relinking, as it depends on the old parent chain.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    // Taken while the old links stand, and stored back if the object becomes a root.
    int scene = self.sceneId();
    if (parent_) DetachFromParent();
    else engine.RemoveRoot(self);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        self.sceneId_ = scene;
        engine.AddRoot(self);
    }

    if (worldPositionStays) {
        set_position(worldPos);
        set_rotation(worldRot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 2 under a parent scale of 4 gives local 0.5; under a zero parent scale the
        // world value is kept undivided.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Moving under another parent can change the effective active state; the engine hears of it
    // only once links and pose are settled.
    bool nowActive = self.activeInHierarchy();
    if (wasActive && !nowActive) engine.OnTreeDeactivated(self);
    if (!wasActive && nowActive) engine.OnTreeActivated(self);
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
    if (parent_) {
        auto it = std::find(list.begin(), list.end(), this);
        return static_cast<int>(it - list.begin());
    }
    const auto& roots = owner_.engine().roots();
    auto it = std::find(roots.begin(), roots.end(), &owner_);
    return static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // roots keep their creation order
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, so the index counts the other siblings. In A, B, C, moving A to 2
    // gives B, C, A, and the 3 passed by SetAsLastSibling also becomes 2.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this
        // transform.
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        // Takes the first live match without backtracking: if it lacks the next part, a later
        // sibling of the same name is not tried.
        for (Transform* c : at->children_)
            if (!c->owner_.IsDestroyed() && c->owner_.name() == part) { next = c; break; }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

}  // namespace vel
