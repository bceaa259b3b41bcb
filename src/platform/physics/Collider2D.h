#pragma once
// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or its
// ancestors; without one it is static where its transform is. Transform scale applies to shapes.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

class b2Body;
class b2Fixture;

namespace vel {

class PhysicsWorld;
class Rigidbody2D;

/// Takes a collider's shapes in the collider's local space, offset included.
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    virtual void Circle(Vector2 center, float radius) = 0;
    /// A convex outline of 3 to 8 points; degenerate ones are dropped with a warning.
    virtual void Polygon(const std::vector<Vector2>& points) = 0;
    /// A two-sided segment without thickness.
    virtual void Segment(Vector2 a, Vector2 b) = 0;
};

class Collider2D : public Component {
public:
    Collider2D() = default;
    ~Collider2D() override;

    Vector2 offset() const { return offset_; }
    void set_offset(Vector2 offset);
    /// A trigger reports overlaps (OnTriggerEnter2D/Exit2D) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void set_isTrigger(bool trigger);
    float friction() const { return friction_; }
    void set_friction(float friction);
    float bounciness() const { return bounciness_; }
    void set_bounciness(float bounciness);

    /// The body this collider is a shape of, or null when it is static.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    /// Whether the world point is inside the collider (always false while it is not in the world).
    bool OverlapPoint(Vector2 point) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override;

    /// Emits the shapes; the world calls this whenever it rebuilds the collider.
    virtual void BuildShapes(ShapeSink& sink) const = 0;

protected:
    /// Subclasses call this after a change of their shape parameters.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    void Detach();

    PhysicsWorld* world_ = nullptr;  // set while the collider is in the world
    b2Body* body_ = nullptr;
    bool ownsBody_ = false;  // a static body of its own, without a Rigidbody2D
    std::vector<b2Fixture*> fixtures_;
    Rigidbody2D* rigidbody_ = nullptr;
    int layer_ = 0;               // the object's layer when last filtered
    std::array<float, 6> frame_{};  // where the collider's axes sat in the body when built

    Vector2 offset_;
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
};

}  // namespace vel
