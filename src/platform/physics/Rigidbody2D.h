#pragma once
// A body that the physics world moves (dynamic), that follows its transform (kinematic), or that
// stays put (static). Colliders on its object and on its descendants are its shapes.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

class b2Body;

namespace vel {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void set_bodyType(RigidbodyType2D type);
    /// Kinematic when true, dynamic when false.
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void set_isKinematic(bool kinematic) { set_bodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    /// World units per second.
    Vector2 velocity() const;
    void set_velocity(Vector2 velocity);
    /// Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void set_angularVelocity(float degreesPerSecond);
    /// Kilograms; whatever the shapes' areas, the body weighs this. Must be above 0.
    float mass() const { return mass_; }
    void set_mass(float mass);
    float gravityScale() const { return gravityScale_; }
    void set_gravityScale(float scale);
    /// Linear and angular damping.
    float drag() const { return drag_; }
    void set_drag(float drag);
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float drag);
    /// A body that is not simulated has no contacts and does not move.
    bool simulated() const { return simulated_; }
    void set_simulated(bool simulated);
    bool freezeRotation() const { return freezeRotation_; }
    void set_freezeRotation(bool freeze);

    /// World position of the body as last simulated (or of the transform when it has no body yet).
    Vector2 position() const;
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    bool IsAwake() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override;

private:
    friend class PhysicsWorld;
    void Detach();

    PhysicsWorld* world_ = nullptr;  // set while the body exists
    b2Body* body_ = nullptr;
    Vector2 syncedPosition_;  // the transform's pose when the world last read or wrote it
    float syncedAngle_ = 0;   // radians

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool simulated_ = true;
    bool freezeRotation_ = false;
    Vector2 velocity_;          // kept while there is no body
    float angularVelocity_ = 0;  // degrees per second, likewise
};

}  // namespace vel

template <> struct vel::EnumNames<vel::RigidbodyType2D> {
    static constexpr std::array<std::pair<std::string_view, vel::RigidbodyType2D>, 3> values{{
        {"Dynamic", vel::RigidbodyType2D::Dynamic},
        {"Kinematic", vel::RigidbodyType2D::Kinematic},
        {"Static", vel::RigidbodyType2D::Static},
    }};
};
