/*
 * Answers point, ray and circle queries on the current engine's Box2D world. Each query first
 * syncs that world with the transforms, lets Box2D hand candidate fixtures to a callback object,
 * drops those outside the layer mask or no longer queryable, and turns the winner into a
 * RaycastHit2D. Where several colliders contain a point, DrawnAbove ranks them, so OverlapPoint
 * and a Raycast that starts inside them pick the same one. Gravity and layer settings are passed
 * on to PhysicsWorld and PhysicsLayers.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Renderer.h"

namespace vel {
namespace {
constexpr float kLongestCast = 1.0e4f;  // world units: an "infinite" cast still needs an end

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// A destroyed or disabled collider can keep its fixtures until the next step takes it out, so
// queries have to turn it away here.
bool Accepts(const Collider2D* c, LayerMask mask) {
    return c && PhysicsWorld::Queryable(*c) && mask.Contains(c->gameObject().layer());
}

// The sync may rebuild fixtures, so it has to finish before a query starts to collect pointers to
// them.
PhysicsWorld& SyncedWorld() {
    PhysicsWorld& world = PhysicsWorld::Current();
    world.SyncTransforms();
    return world;
}

/// Where an object comes in a depth-first walk of the scene: root index, then sibling indices.
std::vector<int> HierarchyPlace(const Transform& t) {
    // Built from the object up and then reversed: the third child of the second root pushes 2,
    // then 1, and ends as {1, 2}.
    std::vector<int> place;
    const Transform* at = &t;
    for (; at->parent(); at = at->parent()) place.push_back(at->GetSiblingIndex());
    const auto& roots = at->gameObject().engine().roots();
    // An object that is not among the roots gets the index roots.size(), behind the real ones.
    place.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), &at->gameObject()) - roots.begin()));
    std::reverse(place.begin(), place.end());
    return place;
}

struct DrawKey {
    int sortingOrder;
    float depth;
};

DrawKey DrawKeyOf(const Collider2D& c) {
    // The renderer's depth may come from an ancestor, while without a renderer the collider's own
    // z counts, with sorting order 0.
    if (Renderer* r = c.gameObject().GetComponentInParent<Renderer>()) return {r->sortingOrder, r->SortDepth()};
    return {0, c.transform().position().z};
}

class PointQuery final : public b2QueryCallback {
public:
    PointQuery(b2Vec2 point, LayerMask mask) : point_(point), mask_(mask) {}
    bool ReportFixture(b2Fixture* f) override {
        // Box2D reports a fixture when its bounding box meets the query box, so TestPoint has to
        // confirm the hit. A collider made of several shapes is listed once.
        Collider2D* c = ColliderOf(f);
        if (Accepts(c, mask_) && std::find(found.begin(), found.end(), c) == found.end() && f->TestPoint(point_))
            found.push_back(c);
        return true;
    }
    std::vector<Collider2D*> found;

private:
    b2Vec2 point_;
    LayerMask mask_;
};

// Keeps fixtures rather than colliders, because CircleCast measures the distance to each shape;
// one collider may appear several times.
class FixtureQuery final : public b2QueryCallback {
public:
    explicit FixtureQuery(LayerMask mask) : mask_(mask) {}
    bool ReportFixture(b2Fixture* f) override {
        if (Accepts(ColliderOf(f), mask_)) found.push_back(f);
        return true;
    }
    std::vector<b2Fixture*> found;

private:
    LayerMask mask_;
};

class ClosestRay final : public b2RayCastCallback {
public:
    explicit ClosestRay(LayerMask mask) : mask_(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!Accepts(ColliderOf(f), mask_)) return -1;  // not there: go on as if it were not
        hit = f;
        this->point = point;
        this->normal = normal;
        this->fraction = fraction;
        // Returning the fraction shortens the ray to this hit. Later reports can then only be
        // nearer, so the last one stored is the closest.
        return fraction;
    }
    b2Fixture* hit = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;

private:
    LayerMask mask_;
};

std::vector<Collider2D*> CollidersAt(PhysicsWorld& world, Vector2 point, LayerMask mask) {
    b2Vec2 p(point.x, point.y);
    PointQuery query(p, mask);
    b2AABB box;
    // A tiny box is enough to find candidates; whether the point is really inside is decided by
    // PointQuery.
    box.lowerBound = p - b2Vec2(0.001f, 0.001f);
    box.upperBound = p + b2Vec2(0.001f, 0.001f);
    world.world().QueryAABB(&query, box);
    // Colliders that rank equal, such as two on one object, keep the order in which Box2D reported
    // them.
    std::stable_sort(query.found.begin(), query.found.end(),
                     [](const Collider2D* a, const Collider2D* b) { return Physics2D::DrawnAbove(*a, *b); });
    return query.found;
}

RaycastHit2D MakeHit(Collider2D& c, b2Vec2 point, b2Vec2 normal, float distance, float length) {
    RaycastHit2D hit;
    hit.collider = &c;
    hit.point = {point.x, point.y};
    // CircleCast passes a plain offset as the normal, so the length is evened out here.
    hit.normal = Vector2(normal.x, normal.y).Normalized();
    hit.distance = distance;
    hit.fraction = length > 0 ? distance / length : 0;
    hit.rigidbody = c.attachedRigidbody();
    hit.transform = &c.transform();
    return hit;
}

// Infinity and NaN both become kLongestCast, and a negative distance becomes 0.
float CastLength(float distance) { return std::isfinite(distance) ? std::max(0.0f, distance) : kLongestCast; }
}  // namespace

Vector2 Physics2D::gravity() { return PhysicsWorld::Current().gravity(); }

void Physics2D::set_gravity(Vector2 gravity) { PhysicsWorld::Current().set_gravity(gravity); }

bool Physics2D::DrawnAbove(const Collider2D& a, const Collider2D& b) {
    DrawKey ka = DrawKeyOf(a), kb = DrawKeyOf(b);
    if (ka.sortingOrder != kb.sortingOrder) return ka.sortingOrder > kb.sortingOrder;
    if (ka.depth != kb.depth) return ka.depth < kb.depth;
    // Colliders on one object share one hierarchy place, so neither is above the other. The sort
    // needs this answer to be false both ways round.
    if (&a.gameObject() == &b.gameObject()) return false;
    std::vector<int> pa = HierarchyPlace(a.transform()), pb = HierarchyPlace(b.transform());
    // A prefix compares as smaller: a child at {1, 2} comes after its parent at {1} and is drawn
    // above it.
    return std::lexicographical_compare(pb.begin(), pb.end(), pa.begin(), pa.end());  // later is on top
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, std::int32_t layerMask) {
    return CollidersAt(SyncedWorld(), point, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, std::int32_t layerMask) {
    std::vector<Collider2D*> all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::int32_t layerMask) {
    PhysicsWorld& world = SyncedWorld();
    Vector2 dir = direction.Normalized();
    float length = CastLength(distance);
    // Box2D's ray cast does not report a circle or polygon that contains the start, so the origin
    // is tested separately first.
    std::vector<Collider2D*> inside = CollidersAt(world, origin, layerMask);
    if (!inside.empty()) return MakeHit(*inside.front(), b2Vec2(origin.x, origin.y), b2Vec2(-dir.x, -dir.y), 0, length);
    // Box2D asserts on a ray of zero length, so such a cast ends after the point test.
    if (length <= 0 || dir.Magnitude() == 0) return {};
    ClosestRay ray(layerMask);
    b2Vec2 from(origin.x, origin.y);
    world.world().RayCast(&ray, from, from + length * b2Vec2(dir.x, dir.y));
    if (!ray.hit) return {};
    return MakeHit(*ColliderOf(ray.hit), ray.point, ray.normal, ray.fraction * length, length);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, std::int32_t layerMask) {
    // Written as a negation so that NaN is refused along with 0 and negative values.
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::Errorf("circle cast at ({}, {}): radius {} must be above 0", origin.x, origin.y, radius);
        return {};
    }
    PhysicsWorld& world = SyncedWorld();
    float length = CastLength(distance);
    Vector2 dir = direction.Normalized();
    b2Vec2 from(origin.x, origin.y);
    b2Vec2 move = length * b2Vec2(dir.x, dir.y);
    b2Vec2 to = from + move;

    FixtureQuery query(layerMask);
    b2AABB box;
    // The box covers the whole sweep: radius 1 from (0, 0) to (4, 0) gives (-1, -1) to (5, 1).
    box.lowerBound = b2Min(from, to) - b2Vec2(radius, radius);
    box.upperBound = b2Max(from, to) + b2Vec2(radius, radius);
    world.world().QueryAABB(&query, box);

    const b2Vec2 centre = b2Vec2_zero;  // the circle's one vertex, in its own frame
    b2Transform circleAt;
    circleAt.Set(from, 0);
    RaycastHit2D best;
    float bestDistance = Infinity;
    for (b2Fixture* f : query.found) {
        b2DistanceInput input;
        // Child 0 is the whole shape, since the circles, polygons and edges that FixtureBuilder
        // creates have one child each.
        input.proxyA.Set(f->GetShape(), 0);
        input.proxyB.Set(&centre, 1, radius);
        input.transformA = f->GetBody()->GetTransform();
        input.transformB = circleAt;
        input.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput gap;
        b2Distance(&gap, &cache, &input);
        if (gap.distance <= 0) {  // overlapping where the cast starts
            b2Vec2 out = from - gap.pointA;
            // With the centre practically on the witness point there is no direction to take from
            // it, so the normal points back against the cast.
            if (out.LengthSquared() < b2_epsilon) out = -b2Vec2(dir.x, dir.y);
            // The first overlapping fixture in Box2D's order wins; later overlaps do not replace
            // it, and no swept hit can beat distance 0.
            if (0 < bestDistance) {
                bestDistance = 0;
                best = MakeHit(*ColliderOf(f), gap.pointA, out, 0, length);
            }
            continue;
        }
        if (move.LengthSquared() == 0) continue;
        b2ShapeCastInput cast;
        cast.proxyA = input.proxyA;
        cast.proxyB = input.proxyB;
        cast.transformA = input.transformA;
        cast.transformB = circleAt;
        cast.translationB = move;
        b2ShapeCastOutput hit;
        if (!b2ShapeCast(&hit, &cast)) continue;
        // lambda is the part of the move done at first touch: 0.25 of a cast 8 long is a distance
        // of 2.
        float along = hit.lambda * length;
        if (along < bestDistance) {
            bestDistance = along;
            best = MakeHit(*ColliderOf(f), hit.point, hit.normal, along, length);
        }
    }
    return best;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsLayers::Current().IgnoreLayerCollision(layerA, layerB, ignore);
}

// A layer outside 0..31 reads as ignored, because Collides answers false for it.
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) { return !PhysicsLayers::Current().Collides(layerA, layerB); }

void Physics2D::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace vel
