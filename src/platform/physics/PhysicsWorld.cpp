/*
 * Keeps a Box2D world in step with the scene and turns its contacts into enter and exit calls on
 * components. A fixed step removes dead components, pushes moved transforms into the bodies,
 * simulates, writes the poses back and then delivers the contact events it recorded. Outside the
 * step, Mutate collects the exits caused by destroying bodies or fixtures and sends them once the
 * change is done. Rebuild gives a collider its fixtures, on the nearest Rigidbody2D's body or on a
 * static body of its own, and ApplyMass must follow whenever a body's fixtures change.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody2D.h"

namespace vel {
namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kPoseTolerance = 1e-5f;   // a transform moved by less is where the world left it
constexpr float kFrameTolerance = 1e-4f;  // a collider's placement in its body, likewise

struct Pose {
    b2Vec2 position;
    float angle;  // radians
};

/// Position and rotation about z of a transform; mirrored or tilted objects keep their x axis.
Pose PoseOf(const Transform& t) {
    Vector3 p = t.position();
    // The turned x axis gives the angle: a quarter turn about z yields (0, 1, 0), and atan2(1, 0)
    // is π/2.
    Vector3 axis = t.rotation() * Vector3(1, 0, 0);
    return {b2Vec2(p.x, p.y), std::atan2(axis.y, axis.x)};
}

float AngleDifference(float a, float b) {
    // The remainder wraps the difference into -π..π, so 359° and 1° are 2° apart, not 358°.
    float d = std::remainder(a - b, 2 * b2_pi);
    return std::fabs(d);
}

bool SamePose(const Pose& a, b2Vec2 position, float angle) {
    return std::fabs(a.position.x - position.x) <= kPoseTolerance && std::fabs(a.position.y - position.y) <= kPoseTolerance &&
           AngleDifference(a.angle, angle) <= kPoseTolerance;
}

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: break;
    }
    return b2_staticBody;
}

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

/// Where the collider's origin and unit axes sit in the body: when that changes the shapes are rebuilt.
std::array<float, 6> FrameOf(const Transform& t, const b2Body& body) {
    std::array<float, 6> out{};
    // Three points pin down position, rotation, scale and shear in the plane.
    const Vector3 probes[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        Vector3 w = t.TransformPoint(probes[i]);
        // Measured in the body's frame, so a collider that moves along with its body keeps the
        // same six numbers and needs no rebuild.
        b2Vec2 local = b2MulT(body.GetTransform(), b2Vec2(w.x, w.y));
        out[static_cast<std::size_t>(2 * i)] = local.x;
        out[static_cast<std::size_t>(2 * i + 1)] = local.y;
    }
    return out;
}

/// Convex hull (counter-clockwise, no repeated or collinear points) of points in body space.
std::vector<b2Vec2> ConvexHull(std::vector<b2Vec2> p) {
    // Andrew's monotone chain needs the points ordered by x, then by y.
    std::sort(p.begin(), p.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Points closer than half of Box2D's slop count as one; near-duplicates would give edges too
    // short to use.
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> unique;
    for (b2Vec2 v : p)
        if (std::none_of(unique.begin(), unique.end(), [&](b2Vec2 u) { return b2DistanceSquared(u, v) < weld * weld; }))
            unique.push_back(v);
    if (unique.size() < 3) return {};
    auto cross = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); };
    std::vector<b2Vec2> hull(2 * unique.size());
    std::size_t k = 0;
    // Lower chain, left to right. A point that does not turn left is popped: for (0, 0), (1, 0),
    // (2, 0) the cross product is 0, so the middle one goes.
    for (std::size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // Upper chain, right to left. The bound t keeps it from popping points of the finished lower
    // chain.
    for (std::size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], unique[i - 1]) <= 0) --k;
        hull[k++] = unique[i - 1];
    }
    // The upper chain ends on the starting point again, so the last entry is cut off.
    hull.resize(k - 1);
    return hull;
}

// Shoelace formula, positive for counter-clockwise order: the unit square sums to 2 and returns 1.
float Area(const std::vector<b2Vec2>& ccw) {
    float area = 0;
    for (std::size_t i = 0; i < ccw.size(); ++i) area += b2Cross(ccw[i], ccw[(i + 1) % ccw.size()]);
    return area * 0.5f;
}

/// Turns a collider's local shapes into fixtures of its body.
class FixtureBuilder final : public ShapeSink {
public:
    FixtureBuilder(Collider2D& collider, b2Body& body, std::vector<b2Fixture*>& out)
        : collider_(collider), body_(body), out_(out), transform_(collider.transform()), xf_(body.GetTransform()) {
        Vector3 s = transform_.lossyScale();
        // A circle cannot become an ellipse, so the larger scale counts: scale (2, -3) turns
        // radius 0.5 into 1.5.
        radiusScale_ = std::max(std::fabs(s.x), std::fabs(s.y));
    }

    void Circle(Vector2 center, float radius) override {
        b2CircleShape shape;
        shape.m_p = ToBody(center);
        shape.m_radius = radius * radiusScale_;
        // The negated comparison also rejects a NaN radius.
        if (!(shape.m_radius >= 0.5f * b2_linearSlop)) return Skip("circle", "its scaled radius is too small");
        Add(shape);
    }

    void Polygon(const std::vector<Vector2>& points) override {
        std::vector<b2Vec2> body;
        for (Vector2 p : points) body.push_back(ToBody(p));
        std::vector<b2Vec2> hull = ConvexHull(std::move(body));
        if (hull.size() < 3 || Area(hull) < b2_linearSlop * b2_linearSlop) return Skip("polygon", "it has no area");
        // b2PolygonShape takes at most b2_maxPolygonVertices corners, so this must be checked
        // before Set. The count is taken after the hull has dropped inner and collinear points.
        if (hull.size() > b2_maxPolygonVertices) return Skip("polygon", "it has more than 8 corners");
        b2PolygonShape shape;
        shape.Set(hull.data(), static_cast<int32>(hull.size()));
        Add(shape);
    }

    void Segment(Vector2 a, Vector2 b) override {
        b2Vec2 pa = ToBody(a), pb = ToBody(b);
        if (b2DistanceSquared(pa, pb) < b2_linearSlop * b2_linearSlop) return;  // repeated points of a chain
        b2EdgeShape shape;
        shape.SetTwoSided(pa, pb);
        Add(shape);
    }

private:
    b2Vec2 ToBody(Vector2 local) const {
        // Goes through world space, so the collider's scale is baked into the shape and the result
        // fits a body that sits on an ancestor.
        Vector3 w = transform_.TransformPoint({local.x, local.y, 0});
        return b2MulT(xf_, b2Vec2(w.x, w.y));
    }

    void Add(const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        // Equal density only sets how mass is spread between the shapes; ApplyMass scales the
        // total to the Rigidbody2D's mass.
        def.density = 1;
        def.friction = collider_.friction();
        def.restitution = collider_.bounciness();
        def.isSensor = collider_.isTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
        // Box2D clones the shape, so the caller's local one may go out of scope.
        out_.push_back(body_.CreateFixture(&def));
    }

    void Skip(const char* what, const char* why) const {
        Log::Warningf("a {} of {} is left out of the physics world: {}", what, collider_.Describe(), why);
    }

    Collider2D& collider_;
    b2Body& body_;
    std::vector<b2Fixture*>& out_;
    const Transform& transform_;
    b2Transform xf_;
    float radiusScale_ = 1;
};

struct Event {
    enum Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit } kind;
    Collider2D* a;  // fixture A's collider
    Collider2D* b;
    std::vector<ContactPoint2D> points;  // normals from a toward b
    Vector2 relativeVelocity;            // b's velocity minus a's
};

void SendToObject(GameObject& object, const char* method, const std::function<void(Component&)>& call) {
    if (object.IsDestroyed()) return;
    // The receivers are copied first because a handler may add or remove components; a reference
    // that yields none by its turn is skipped.
    std::vector<Ref<Component>> receivers;
    for (auto& c : object.components()) receivers.emplace_back(c.get());
    for (auto& ref : receivers)
        if (Component* c = ref.get()) object.engine().Guarded(*c, method, [&] { call(*c); });
}

/// The collider's object, and its body's object when that is another one.
void SendToSide(Collider2D& self, const char* method, const std::function<void(Component&)>& call) {
    GameObject& own = self.gameObject();
    Rigidbody2D* body = self.attachedRigidbody();
    SendToObject(own, method, call);
    if (body && &body->gameObject() != &own) SendToObject(body->gameObject(), method, call);
}
}  // namespace

// ---------------------------------------------------------------- Impl

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    // Counts the touching fixture pairs of two colliders. The trigger flag is kept from the first
    // contact, so the exit is of the same kind as the enter.
    struct Pair {
        int touching = 0;
        bool trigger = false;
    };

    Engine* engine = nullptr;
    std::uint64_t hook = 0;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::map<std::pair<Collider2D*, Collider2D*>, Pair> pairs;
    // Null outside Step and Mutate, in which case Push drops the event.
    std::vector<Event>* sink = nullptr;  // where contact callbacks put what they learn
    std::vector<Event> stepEvents;
    std::size_t nextEvent = 0;  // the first step event not delivered yet
    std::uint64_t layersVersion = 0;
    struct Entering {
        std::pair<Collider2D*, Collider2D*> key;
        Collider2D* first;  // the side told first
        int stage;          // 0 while the first side hears it, 1 for the second
        bool cancelled;
    };
    std::vector<Entering> entering;  // enters being sent, innermost last
    std::set<std::pair<Collider2D*, Collider2D*>> unheard;  // pairs whose enter was dropped
    b2World world{b2Vec2(0, -9.81f)};  // last: goes first, while the listener still exists

    Impl() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    /// The nearest Rigidbody2D in the world on the collider's object or its ancestors.
    static Rigidbody2D* BodyFor(Collider2D& c) {
        // A Rigidbody2D without a body_ is passed over, so a collider falls through to the next
        // one farther up.
        for (Transform* t = &c.transform(); t; t = t->parent())
            for (Rigidbody2D* rb : t->gameObject().GetComponents<Rigidbody2D>())
                if (rb->body_) return rb;
        return nullptr;
    }

    // Ordered by address, so both orders of a pair find the same entry.
    static std::pair<Collider2D*, Collider2D*> Key(Collider2D* a, Collider2D* b) { return a < b ? std::pair{a, b} : std::pair{b, a}; }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b || a == b) return false;
        return PhysicsLayers::Of(*engine).Collides(a->gameObject().layer(), b->gameObject().layer());
    }

    void BeginContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        Pair& pair = pairs[Key(a, b)];
        if (pair.touching++ > 0) return;  // one enter per pair of colliders, however many shapes touch
        pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        Event e{pair.trigger ? Event::TriggerEnter : Event::CollisionEnter, a, b, {}, {}};
        // Contact points and velocities are copied now, because the contact may have changed or
        // gone when the event is delivered.
        if (!pair.trigger) Describe(*contact, e);
        Push(std::move(e));
    }

    void EndContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        auto it = pairs.find(Key(a, b));
        // With two shapes touching, the first end lowers the count to 1 and stays silent; the
        // second brings it to 0 and sends the exit.
        if (it == pairs.end() || --it->second.touching > 0) return;
        bool trigger = it->second.trigger;
        pairs.erase(it);
        Push({trigger ? Event::TriggerExit : Event::CollisionExit, a, b, {}, {}});
    }

    static void Describe(b2Contact& contact, Event& e) {
        b2WorldManifold wm;
        contact.GetWorldManifold(&wm);
        b2Body* ba = contact.GetFixtureA()->GetBody();
        b2Body* bb = contact.GetFixtureB()->GetBody();
        int count = contact.GetManifold()->pointCount;
        // Fallback for a contact without points. With one, the velocities at the first point are
        // used instead, which include the spin of both bodies.
        b2Vec2 rel = bb->GetLinearVelocity() - ba->GetLinearVelocity();
        for (int i = 0; i < count; ++i) {
            b2Vec2 p = wm.points[i];
            e.points.push_back({{p.x, p.y}, {wm.normal.x, wm.normal.y}, wm.separations[i]});
            if (i == 0) rel = bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p);
        }
        e.relativeVelocity = {rel.x, rel.y};
    }

    void Push(Event e) {
        if (sink) sink->push_back(std::move(e));
    }

    /// Sends one event to the components of both sides; the second side hears it with mirrored normals.
    static bool IsEnter(const Event& e) { return e.kind == Event::CollisionEnter || e.kind == Event::TriggerEnter; }

    /// An enter on its way to both sides. When a receiver ends the contact meanwhile, the side
    /// that has not heard the enter hears neither it nor the exit; no one hears an exit first.
    void Deliver(const Event& e) {
        if (!IsEnter(e)) return Send(e, 2);
        entering.push_back({Key(e.a, e.b), e.a, 0, false});
        // An index, not a reference: a handler can start a nested delivery that grows the vector
        // and moves its elements.
        std::size_t mine = entering.size() - 1;
        Send(e, 1);
        entering[mine].stage = 1;
        // Sends to the second side alone, unless DeliverEnded cancelled the enter while the first
        // side was handling it.
        if (!entering[mine].cancelled) Send(e, 2, 1);
        entering.pop_back();
    }

    /// An exit found outside the step (a body or collider left, a type changed).
    void DeliverEnded(const Event& e) {
        auto key = Key(e.a, e.b);
        // Stage 0 means the first side is still hearing the enter. If its handler destroys the
        // other collider, the exit goes to that first side alone and the second hears nothing.
        for (Entering& in : entering)
            if (in.key == key && !in.cancelled && in.stage == 0) {
                in.cancelled = true;
                Event first = e;
                // The side that heard the enter is put in place a, since Send with one side
                // addresses only a.
                first.a = in.first;
                first.b = in.first == e.a ? e.b : e.a;
                return Send(first, 1);
            }
        // The enter was dropped before anyone heard it, so its exit is swallowed and the mark used
        // up.
        if (unheard.erase(key) > 0) return;
        Deliver(e);
    }

    // Sides run from first up to, but not including, sides: (e, 2) reaches both, (e, 1) only a,
    // and (e, 2, 1) only b.
    void Send(const Event& e, int sides, int first = 0) {
        if (e.kind == Event::TriggerEnter || e.kind == Event::TriggerExit) {
            const char* method = e.kind == Event::TriggerEnter ? "OnTriggerEnter2D" : "OnTriggerExit2D";
            bool enter = e.kind == Event::TriggerEnter;
            if (first == 0) SendToSide(*e.a, method, [&](Component& c) { enter ? c.OnTriggerEnter2D(*e.b) : c.OnTriggerExit2D(*e.b); });
            if (sides == 2) SendToSide(*e.b, method, [&](Component& c) { enter ? c.OnTriggerEnter2D(*e.a) : c.OnTriggerExit2D(*e.a); });
            return;
        }
        bool enter = e.kind == Event::CollisionEnter;
        const char* method = enter ? "OnCollisionEnter2D" : "OnCollisionExit2D";
        for (int side = first; side < sides; ++side) {
            Collider2D& self = side == 0 ? *e.a : *e.b;
            Collider2D& other = side == 0 ? *e.b : *e.a;
            float sign = side == 0 ? -1.0f : 1.0f;  // normals point from the other collider toward this one
            // and the relative velocity is the other's minus this one's
            Collision2D collision;
            collision.collider = &other;
            collision.otherCollider = &self;
            collision.rigidbody = other.attachedRigidbody();
            collision.gameObject = &other.gameObject();
            collision.transform = &other.transform();
            for (const ContactPoint2D& p : e.points) collision.contacts.push_back({p.point, p.normal * sign, p.separation});
            // The event stores b minus a. If a rests and b moves at (3, 0), a is told (3, 0) and b
            // is told (-3, 0).
            collision.relativeVelocity = e.relativeVelocity * -sign;
            SendToSide(self, method, [&](Component& c) {
                enter ? c.OnCollisionEnter2D(collision) : c.OnCollisionExit2D(collision);
            });
        }
    }

    void DeliverStepEvents() {
        nextEvent = 0;
        while (nextEvent < stepEvents.size()) {
            // The event is moved out and the index advanced before delivery, because a handler may
            // remove a collider and DeliverPendingOf then erases entries from nextEvent onward.
            Event e = std::move(stepEvents[nextEvent++]);
            Deliver(e);
        }
        stepEvents.clear();
        nextEvent = 0;
    }

    /// Step events about a collider that leaves the world go out now, while it still exists.
    /// Enters not yet sent are dropped, with the exits that removal brings for them.
    void DeliverPendingOf(const Collider2D* c) {
        // Entries before nextEvent have been handed out already. After an erase, i stays put,
        // since the next event has moved into its place.
        for (std::size_t i = nextEvent; i < stepEvents.size();) {
            if (stepEvents[i].a != c && stepEvents[i].b != c) { ++i; continue; }
            Event e = std::move(stepEvents[i]);
            stepEvents.erase(stepEvents.begin() + static_cast<std::ptrdiff_t>(i));
            // Removing the collider will make Box2D report an end for this pair; the mark lets
            // DeliverEnded recognise and drop it.
            if (IsEnter(e)) unheard.insert(Key(e.a, e.b));
            else DeliverEnded(e);
        }
    }
};

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Clears the back pointers of the remaining components, so that their world_ and body_ read as not
// in a world.
PhysicsWorld::~PhysicsWorld() {
    // Components still around (an engine torn down mid-frame) must not reach a world that is gone.
    for (Rigidbody2D* rb : impl_->bodies) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
    }
    for (Collider2D* c : impl_->colliders) {
        c->world_ = nullptr;
        c->body_ = nullptr;
        c->fixtures_.clear();
        c->rigidbody_ = nullptr;
    }
    // The hook's lambda captures this world and must not be called after it.
    if (impl_->engine) impl_->engine->RemovePhaseHook(impl_->hook);
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    PhysicsWorld& world = engine.Static<PhysicsWorld>();
    // Attach runs on the first request only, as the engine pointer stays set from then on; a
    // second hook would step the world twice per phase.
    if (!world.impl_->engine) world.Attach(engine);
    return world;
}

PhysicsWorld& PhysicsWorld::Current() { return Of(Engine::Current()); }

void PhysicsWorld::Attach(Engine& engine) {
    impl_->engine = &engine;
    impl_->hook = engine.AddPhaseHook(FramePhase::FixedStep, [this] { Step(impl_->engine->time().fixedDeltaTime); });
}

Vector2 PhysicsWorld::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::set_gravity(Vector2 gravity) { impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y)); }

b2World& PhysicsWorld::world() { return impl_->world; }

bool PhysicsWorld::Queryable(const Collider2D& c) {
    return c.world_ && !c.IsDestroyed() && c.isActiveAndEnabled();
}

void PhysicsWorld::Step(float seconds) {
    // Objects destroyed or switched off since the last step leave before it.
    for (Collider2D* c : std::vector<Collider2D*>(impl_->colliders))
        if (c->world_ == this && !Queryable(*c)) Remove(*c);
    // Loops over a copy, because Remove edits the list and can run handlers that take out others;
    // the world_ check skips those that have left by then.
    for (Rigidbody2D* rb : std::vector<Rigidbody2D*>(impl_->bodies))
        if (rb->world_ == this && (rb->IsDestroyed() || !rb->isActiveAndEnabled())) Remove(*rb);
    // Moves made by code must reach the bodies before the simulation, or writing the poses back
    // would overwrite them.
    SyncTransforms();

    // Box2D is locked while it steps and calls back, so contacts are recorded here and their
    // handlers run after the poses are written.
    impl_->sink = &impl_->stepEvents;
    impl_->world.Step(seconds, kVelocityIterations, kPositionIterations);
    impl_->sink = nullptr;

    for (Rigidbody2D* rb : impl_->bodies) {
        b2Body& body = *rb->body_;
        // Static, sleeping and disabled bodies were not moved by the step, so their transforms
        // stay untouched.
        if (body.GetType() == b2_staticBody || !body.IsAwake() || !body.IsEnabled()) continue;
        Transform& t = rb->transform();
        b2Vec2 p = body.GetPosition();
        t.set_position({p.x, p.y, t.position().z});
        // Only the turn since the last sync is applied, on top of the present rotation, so a tilt
        // or mirroring survives. A body going from 10° to 15° adds 5° about z.
        float turn = std::remainder(body.GetAngle() - rb->syncedAngle_, 2 * b2_pi);
        if (std::fabs(turn) > 1e-7f) t.set_rotation(Quaternion::AngleAxis(turn * Mathf::Rad2Deg, {0, 0, 1}) * t.rotation());
        Pose now = PoseOf(t);  // read back, so that rounding in the hierarchy is not taken for a move
        rb->syncedPosition_ = {now.position.x, now.position.y};
        // Keeps the body's own angle, which may pass a full turn: 370° still matches a transform
        // at 10°, because SamePose compares the wrapped difference.
        rb->syncedAngle_ = body.GetAngle();
    }
    impl_->DeliverStepEvents();
}

void PhysicsWorld::SyncTransforms() {
    std::uint64_t version = PhysicsLayers::Of(*impl_->engine).version();
    bool refilterAll = version != impl_->layersVersion;
    impl_->layersVersion = version;

    for (Rigidbody2D* rb : impl_->bodies) {
        if (rb->IsDestroyed()) continue;
        Pose pose = PoseOf(rb->transform());
        // Only a transform that differs from the last synced pose overrides the body; otherwise
        // the simulated pose stands.
        if (SamePose(pose, b2Vec2(rb->syncedPosition_.x, rb->syncedPosition_.y), rb->syncedAngle_)) continue;
        rb->body_->SetTransform(pose.position, pose.angle);
        // A sleeping body is not simulated, so one moved into the air would stay hanging there.
        rb->body_->SetAwake(true);
        rb->syncedPosition_ = {pose.position.x, pose.position.y};
        rb->syncedAngle_ = pose.angle;
    }
    // Loops over a copy because Rebuild can send exits, and their handlers may add or remove
    // colliders.
    for (Collider2D* c : std::vector<Collider2D*>(impl_->colliders)) {
        if (c->world_ != this || !c->body_ || !Queryable(*c)) continue;
        if (c->ownsBody_) {
            // A collider without a Rigidbody2D carries its static body along, so a plain move or
            // turn leaves its frame unchanged and causes no rebuild.
            Pose pose = PoseOf(c->transform());
            if (!SamePose(pose, c->body_->GetPosition(), c->body_->GetAngle())) c->body_->SetTransform(pose.position, pose.angle);
        }
        int layer = c->gameObject().layer();
        if (refilterAll || layer != c->layer_) {
            c->layer_ = layer;
            // Refilter makes Box2D ask ShouldCollide again for existing contacts at the next step.
            for (b2Fixture* f : c->fixtures_) f->Refilter();
        }
        std::array<float, 6> frame = FrameOf(c->transform(), *c->body_);
        for (std::size_t i = 0; i < frame.size(); ++i)
            if (std::fabs(frame[i] - c->frame_[i]) > kFrameTolerance) {
                // One differing number is enough: Rebuild replaces all fixtures and stores the new
                // frame.
                Rebuild(*c);
                break;
            }
    }
}

// Destroying a fixture or body makes Box2D report its contacts' ends at once. They are held back
// until the change is complete, and the previous sink is restored before any handler runs, so a
// handler may change the world itself.
void PhysicsWorld::Mutate(const std::function<void()>& change) {
    std::vector<Event> ended;
    std::vector<Event>* saved = impl_->sink;
    impl_->sink = &ended;
    change();
    impl_->sink = saved;
    for (const Event& e : ended) impl_->DeliverEnded(e);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Add(Rigidbody2D& rb) {
    if (rb.world_) return;
    Pose pose = PoseOf(rb.transform());
    b2BodyDef def;
    def.type = ToBox2D(rb.type_);
    def.position = pose.position;
    def.angle = pose.angle;
    // Remove stores the last velocities in the component, so a body taken out and added again goes
    // on at its old speed.
    def.linearVelocity = b2Vec2(rb.velocity_.x, rb.velocity_.y);
    // The component counts in degrees, Box2D in radians.
    def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = impl_->world.CreateBody(&def);
    rb.world_ = this;
    rb.syncedPosition_ = {pose.position.x, pose.position.y};
    rb.syncedAngle_ = pose.angle;
    impl_->bodies.push_back(&rb);
    ApplyMass(rb);
    // Colliders below it that were static or on a farther body now belong to it.
    Mutate([&] {
        // Rebuild looks up the nearest body again, so a collider below a nearer Rigidbody2D ends
        // up on that one and not on rb.
        for (Collider2D* c : std::vector<Collider2D*>(impl_->colliders))
            if (c->world_ == this && Queryable(*c) && c->rigidbody_ != &rb && c->transform().IsChildOf(rb.transform()))
                Rebuild(*c);
    });
}

void PhysicsWorld::Remove(Rigidbody2D& rb) {
    if (rb.world_ != this) return;
    b2Vec2 v = rb.body_->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * Mathf::Rad2Deg;
    // Collected up front, because rigidbody_ is cleared below and the list is needed again for the
    // rebuilds.
    std::vector<Collider2D*> shapes;
    for (Collider2D* c : impl_->colliders)
        if (c->rigidbody_ == &rb) shapes.push_back(c);
    // Recorded step events go out or are dropped while body and colliders are still intact.
    for (Collider2D* c : shapes) impl_->DeliverPendingOf(c);
    Mutate([&] {
        for (Collider2D* c : shapes) {
            c->fixtures_.clear();  // they go with the body
            c->body_ = nullptr;
            c->rigidbody_ = nullptr;
        }
        impl_->world.DestroyBody(rb.body_);
    });
    // Has to be null before the rebuilds below, since BodyFor accepts a Rigidbody2D as long as it
    // has a body_.
    rb.body_ = nullptr;
    rb.world_ = nullptr;
    std::erase(impl_->bodies, &rb);
    // Its colliders stay in the world: static, or shapes of a body farther up.
    for (Collider2D* c : shapes)
        if (c->world_ == this && Queryable(*c)) Rebuild(*c);
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Recomputes mass, centre and inertia from the fixtures at density 1, discarding the values
    // set by an earlier call.
    body->ResetMassData();
    b2MassData shapes;
    body->GetMassData(&shapes);
    float mass = rb.mass_;
    b2MassData out;
    out.mass = mass;
    float centralInertia = 0;
    if (shapes.mass > 0) {
        out.center = shapes.center;
        centralInertia = (shapes.I - shapes.mass * b2Dot(shapes.center, shapes.center)) * (mass / shapes.mass);
    } else {
        // Thin lines only: spread the mass over their bounds, as a box would.
        b2AABB bounds;
        bool any = false;
        b2Transform identity;
        identity.SetIdentity();
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, identity, 0);
            if (any) bounds.Combine(box);
            else bounds = box;
            any = true;
        }
        out.center = any ? bounds.GetCenter() : b2Vec2_zero;
        b2Vec2 h = any ? bounds.GetExtents() : b2Vec2_zero;
        // Inertia of a solid box from its half extents: mass 3 with extents 2 and 1 gives 3 · (4 +
        // 1) / 3 = 5.
        centralInertia = mass * (h.x * h.x + h.y * h.y) / 3.0f;
    }
    // SetMassData expects inertia about the origin, so the centre term is added back for the new
    // mass. A tiny central value becomes 0, which Box2D takes as a body that does not turn,
    // instead of an enormous inverse.
    out.I = centralInertia > 1e-7f ? centralInertia + mass * b2Dot(out.center, out.center) : 0.0f;
    body->SetMassData(&out);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Add(Collider2D& c) {
    if (c.world_) return;
    // Set before Rebuild, which returns at once for a collider that is not in this world.
    c.world_ = this;
    impl_->colliders.push_back(&c);
    Rebuild(c);
}

void PhysicsWorld::Remove(Collider2D& c) {
    if (c.world_ != this) return;
    impl_->DeliverPendingOf(&c);
    if (c.world_ != this) return;  // a receiver took it out already
    // Remembered because rigidbody_ is cleared below, while the body still needs its mass spread
    // over the shapes that remain.
    Rigidbody2D* rb = c.rigidbody_;
    Mutate([&] {
        // Destroying an own body takes its fixtures along; on a shared body they must be destroyed
        // one by one.
        if (c.ownsBody_) impl_->world.DestroyBody(c.body_);
        else
            for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    });
    c.fixtures_.clear();
    c.body_ = nullptr;
    c.ownsBody_ = false;
    c.rigidbody_ = nullptr;
    c.world_ = nullptr;
    std::erase(impl_->colliders, &c);
    // Pairs and marks are keyed by address, so none may stay behind for a later collider at the
    // same address.
    for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();)
        it = (it->first.first == &c || it->first.second == &c) ? impl_->pairs.erase(it) : std::next(it);
    std::erase_if(impl_->unheard, [&](const auto& key) { return key.first == &c || key.second == &c; });
    if (rb) ApplyMass(*rb);
}

// Tears the collider's shapes down and builds them anew, choosing its body afresh. It serves the
// first build as well, when there is nothing to tear down.
void PhysicsWorld::Rebuild(Collider2D& c) {
    if (c.world_ != this) return;
    Rigidbody2D* old = c.rigidbody_;
    Mutate([&] {
        if (c.ownsBody_) impl_->world.DestroyBody(c.body_);
        else if (c.body_)
            // Newest first: Box2D finds a fixture by walking the body's list from its newest, so a
            // long edge chain rebuilt on every drawn point stays linear.
            for (auto f = c.fixtures_.rbegin(); f != c.fixtures_.rend(); ++f) c.body_->DestroyFixture(*f);
    });
    c.fixtures_.clear();
    c.body_ = nullptr;
    c.ownsBody_ = false;
    c.rigidbody_ = nullptr;
    // The former body lost shapes. When Remove has already cleared its body_, there is nothing
    // left to adjust.
    if (old && old->body_) ApplyMass(*old);
    // A collider that cannot be queried stays listed without body or fixtures; SyncTransforms
    // passes over it and the next step removes it.
    if (!Queryable(c)) return;

    Rigidbody2D* rb = Impl::BodyFor(c);
    if (rb && rb->body_) {
        c.body_ = rb->body_;
        c.rigidbody_ = rb;
    } else {
        // Without a Rigidbody2D the collider gets a static body at its own pose, and ownsBody_
        // makes it responsible for destroying that body.
        Pose pose = PoseOf(c.transform());
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = pose.position;
        def.angle = pose.angle;
        c.body_ = impl_->world.CreateBody(&def);
        c.ownsBody_ = true;
    }
    // Recorded along with frame_ so that the next SyncTransforms sees no change and neither
    // refilters nor rebuilds.
    c.layer_ = c.gameObject().layer();
    FixtureBuilder builder(c, *c.body_, c.fixtures_);
    c.BuildShapes(builder);
    c.frame_ = FrameOf(c.transform(), *c.body_);
    // Creating fixtures with a density makes Box2D recompute the body's mass, so the Rigidbody2D's
    // own value has to be applied after the last one.
    if (c.rigidbody_) ApplyMass(*c.rigidbody_);
}

}  // namespace vel
