/*
 * Keeps a body's settings in the component and mirrors them into a Box2D body while one exists.
 * Enabling joins the physics world, and Detach leaves it. Setters store the value first and then
 * pass it on if there is a body, so settings made earlier are not lost; velocities and position
 * are read from the live body when possible. Changes that can end contacts go through
 * PhysicsWorld::Mutate.
 */
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsWorld.h"

namespace vel {
namespace {
b2BodyType ToBox2D(RigidbodyType2D type) {
    if (type == RigidbodyType2D::Dynamic) return b2_dynamicBody;
    if (type == RigidbodyType2D::Kinematic) return b2_kinematicBody;
    return b2_staticBody;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Rigidbody2D::~Rigidbody2D() { Detach(); }

// Reached from disabling, destruction and the destructor, so it has to cope with a body that is in
// no world.
void Rigidbody2D::Detach() {
    if (world_) world_->Remove(*this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Of(engine()).Add(*this); }

void Rigidbody2D::OnDisable() { Detach(); }

void Rigidbody2D::OnDestroy() { Detach(); }

void Rigidbody2D::set_bodyType(RigidbodyType2D type) {
    if (type == type_) return;
    type_ = type;
    if (!body_) return;
    // A new type ends the body's contacts; both sides hear it at once.
    world_->Mutate([&] {
        body_->SetType(ToBox2D(type));
        // SetType makes Box2D recompute the mass from the fixtures, so the requested mass has to
        // be applied after it.
        world_->ApplyMass(*this);
    });
}

Vector2 Rigidbody2D::velocity() const {
    // The stored value is the last one set, not the last one simulated, so it only answers while
    // there is no body.
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::set_velocity(Vector2 velocity) {
    if (!Finite(velocity)) {
        Log::Errorf("rigid body of {}: velocity ({}, {}) is not a finite number", Describe(), velocity.x, velocity.y);
        return;
    }
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::angularVelocity() const {
    // Box2D works in radians, the component in degrees: 90 degrees per second is about 1.571
    // radians per second in the body.
    return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::set_angularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        Log::Errorf("rigid body of {}: angular velocity is not a finite number", Describe());
        return;
    }
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::set_mass(float mass) {
    // The negated comparison also refuses NaN, which compares false with everything; infinity
    // needs the second test.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Errorf("rigid body of {}: mass {} must be above 0", Describe(), mass);
        return;
    }
    mass_ = mass;
    if (world_) world_->ApplyMass(*this);
}

void Rigidbody2D::set_gravityScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Errorf("rigid body of {}: gravity scale is not a finite number", Describe());
        return;
    }
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::set_drag(float drag) {
    // Negated so that NaN is refused along with negative values; 0 is accepted and means no
    // damping.
    if (!(drag >= 0)) {
        Log::Errorf("rigid body of {}: drag {} must be 0 or more", Describe(), drag);
        return;
    }
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::set_angularDrag(float drag) {
    if (!(drag >= 0)) {
        Log::Errorf("rigid body of {}: angular drag {} must be 0 or more", Describe(), drag);
        return;
    }
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::set_simulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    // Disabling a Box2D body destroys its contacts, hence the detour through Mutate.
    if (body_) world_->Mutate([&] { body_->SetEnabled(simulated); });
}

void Rigidbody2D::set_freezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    world_->ApplyMass(*this);  // Box2D recomputes the mass from the shapes here
}

Vector2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!Finite(force)) {
        Log::Errorf("rigid body of {}: force ({}, {}) is not a finite number", Describe(), force.x, force.y);
        return;
    }
    // Unlike a velocity, a force given without a body is dropped, not kept for later.
    if (!body_) return;
    // An impulse changes the velocity at once: 2 on a mass of 4 adds 0.5. A force acts over the
    // next step: 2 on a mass of 4 for 0.02 s adds 0.01. Passing true wakes a sleeping body.
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    else body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

// Only settings are listed; velocities and the synced pose are run-time state and stay out.
void Rigidbody2D::Fields(FieldVisitor& f) {
    f("bodyType", type_);
    f("mass", mass_);
    f("drag", drag_);
    f("angularDrag", angularDrag_);
    f("gravityScale", gravityScale_);
    f("freezeRotation", freezeRotation_);
    f("simulated", simulated_);
}

VEL_REGISTER_COMPONENT(vel::Rigidbody2D);

}  // namespace vel
