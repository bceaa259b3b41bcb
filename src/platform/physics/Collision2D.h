#pragma once
// What a component hears about a contact: both colliders, the other side, and where they touch.
#include <vector>

#include "platform/core/Math.h"

namespace vel {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vector2 point;       ///< world units
    Vector2 normal;      ///< unit, pointing from the other collider toward this one
    float separation = 0;  ///< negative while the shapes overlap
};

/// Valid during the call that receives it: keep Refs, not the pointers, beyond it.
struct Collision2D {
    Collider2D* collider = nullptr;       ///< the other object's collider
    Collider2D* otherCollider = nullptr;  ///< this object's collider
    Rigidbody2D* rigidbody = nullptr;     ///< the other collider's body, or null when it is static
    GameObject* gameObject = nullptr;     ///< the other collider's object
    Transform* transform = nullptr;       ///< the other collider's transform
    std::vector<ContactPoint2D> contacts; ///< empty when the contact ends
    Vector2 relativeVelocity;             ///< the other's velocity minus this one's, at the contact

    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace vel
