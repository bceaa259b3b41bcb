/*
 * Gives the physics tests short calls to build a scene and a way to see what contacts it produced.
 * PhysicsTest creates named objects with their colliders and bodies in the fixture's engine, and
 * Recorder attaches a ContactRecorder to one of them. During a run each contact callback goes
 * through Note, which turns it into a string such as "enter:ball", so a test can compare a whole
 * history at once. The hooks onEnter and watch let a test act on a call or keep it beyond the
 * recorder's life.
 */
#pragma once
// Scene helpers for the physics tests: bodies and colliders in a line, and a component that
// writes down every contact call it gets.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Renderer.h"
#include "support/EngineFixture.h"

namespace vel::test {

struct ContactRecorder : Component {
    std::vector<std::string> calls;
    int callsWhileDestroyed = 0;
    std::vector<Collision2D> enters;  // pointers inside are only good during the call
    std::function<void(const Collision2D&)> onEnter;
    /// Sees every call too, for tests that outlive the recorder.
    std::function<void(const std::string& call, bool destroyed)> watch;

    void Note(std::string call) {
        // Counts as destroyed when either this component or the object that carries it has been
        // marked so.
        bool destroyed = IsDestroyed() || gameObject().IsDestroyed();
        if (destroyed) ++callsWhileDestroyed;
        // Must come before the move below, which leaves the string without a usable value.
        if (watch) watch(call, destroyed);
        calls.push_back(std::move(call));
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        Note("enter:" + c.gameObject->name());
        // Stored before the hook runs, so the record is complete even if onEnter destroys or hides
        // an object.
        enters.push_back(c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Note("exit:" + c.gameObject->name()); }
    void OnTriggerEnter2D(Collider2D& other) override { Note("trigger-enter:" + other.gameObject().name()); }
    void OnTriggerExit2D(Collider2D& other) override { Note("trigger-exit:" + other.gameObject().name()); }
};

// Draws nothing; it exists so that an object can have a renderer with a sortingOrder.
struct TestSprite : Renderer {
    void Draw(RenderContext&) override {}
};

class PhysicsTest : public EngineTest {
protected:
    GameObject& Object(const char* name, Vector3 position, Transform* parent = nullptr) {
        GameObject& o = engine().CreateObject(name, parent);
        o.transform().set_position(position);
        return o;
    }
    BoxCollider2D& Box(const char* name, Vector3 position, Vector2 size, Transform* parent = nullptr) {
        auto& box = Object(name, position, parent).AddComponent<BoxCollider2D>();
        box.set_size(size);
        return box;
    }
    /// A dynamic circle.
    Rigidbody2D& Ball(const char* name, Vector3 position, float radius = 0.5f) {
        GameObject& o = Object(name, position);
        // The body is returned rather than the circle; the collider can still be reached through
        // the body's object.
        auto& rb = o.AddComponent<Rigidbody2D>();
        o.AddComponent<CircleCollider2D>().set_radius(radius);
        return rb;
    }
    // Takes a body or a collider alike, as only its object matters, and adds a new recorder at
    // each call.
    ContactRecorder& Recorder(Component& on) { return on.gameObject().AddComponent<ContactRecorder>(); }
    void Seconds(double s) { engine().RunSeconds(s); }
};

}  // namespace vel::test
