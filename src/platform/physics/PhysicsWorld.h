#pragma once
// The engine's Box2D world. At every fixed step (0.02 s) it takes the poses of kinematic and
// static bodies and of anything moved by code from the transforms, simulates, writes dynamic
// bodies back to their transforms, then tells the components of both objects about contacts
// that began or ended during the step. Components join and leave through their life cycle.
#include <functional>
#include <memory>

#include "platform/core/Math.h"

class b2World;

namespace vel {

class Engine;
class Collider2D;
class Rigidbody2D;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The engine's world, made on first use and stepped at every fixed step from then on.
    static PhysicsWorld& Of(Engine& engine);
    static PhysicsWorld& Current();

    /// World units per second squared; (0, -9.81) to begin with.
    Vector2 gravity() const;
    void set_gravity(Vector2 gravity);

    /// One step of `seconds`: transforms in, simulation, transforms out, notifications.
    void Step(float seconds);
    /// Brings bodies and shapes up to date with transforms moved by code; queries call it first.
    void SyncTransforms();

    /// A collider that queries may return: in the world, enabled, on a live active object.
    static bool Queryable(const Collider2D& collider);
    /// The Box2D world, for queries. Fixtures carry their Collider2D in the user data pointer.
    b2World& world();

    // Called from the components' life cycle.
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    /// Makes the collider's fixtures again (shape parameters changed).
    void Rebuild(Collider2D& collider);
    /// Runs a change that may end contacts (body type, simulation, fixtures) and tells both sides at once.
    void Mutate(const std::function<void()>& change);
    /// Gives a dynamic body the mass its Rigidbody2D asks for, whatever its shapes.
    void ApplyMass(Rigidbody2D& body);

private:
    struct Impl;
    void Attach(Engine& engine);
    std::unique_ptr<Impl> impl_;
};

}  // namespace vel
