/*
 * Ties a collider's life and settings to the PhysicsWorld. OnEnable adds it to the engine's world,
 * and leaving goes through Detach(). While world_ is null the setters just store their values. In
 * the world, a new offset or trigger state rebuilds the shapes, while friction and bounciness are
 * written into the existing fixtures.
 */
#include "platform/physics/Collider2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace vel {

Collider2D::~Collider2D() { Detach(); }

// Disabling, destroying and the destructor may each call this in turn; the test of world_ makes
// the repeats harmless.
void Collider2D::Detach() {
    if (world_) world_->Remove(*this);
}

void Collider2D::OnEnable() { PhysicsWorld::Of(engine()).Add(*this); }

void Collider2D::OnDisable() { Detach(); }

void Collider2D::OnDestroy() { Detach(); }

void Collider2D::ShapeChanged() {
    if (world_) world_->Rebuild(*this);
}

void Collider2D::set_offset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::Errorf("collider of {}: offset is not a finite number", Describe());
        return;
    }
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::set_isTrigger(bool trigger) {
    // Setting the same value again must not rebuild, as that would restart the contacts.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();  // contacts start over as the new kind
}

void Collider2D::set_friction(float friction) {
    if (!(friction >= 0)) {
        Log::Errorf("collider of {}: friction {} must be 0 or more", Describe(), friction);
        return;
    }
    friction_ = friction;
    // No rebuild, so contacts go on. SetFriction itself leaves the friction of existing contacts
    // as it was; new ones use the new value.
    for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}

void Collider2D::set_bounciness(float bounciness) {
    if (!(bounciness >= 0)) {
        Log::Errorf("collider of {}: bounciness {} must be 0 or more", Describe(), bounciness);
        return;
    }
    bounciness_ = bounciness;
    for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!world_ || !PhysicsWorld::Queryable(*this)) return false;
    // TestPoint works with the body's position, so moved transforms have to reach the bodies
    // first.
    world_->SyncTransforms();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(b2Vec2(point.x, point.y))) return true;
    return false;
}

void Collider2D::Fields(FieldVisitor& f) {
    f("isTrigger", isTrigger_);
    f("offset", offset_);
    f("friction", friction_);
    f("bounciness", bounciness_);
}

}  // namespace vel
