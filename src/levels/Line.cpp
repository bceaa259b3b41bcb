/*
 * Builds a stroke point by point, keeping the point list, the rendered line and the colliders in
 * step. AddPoint is the one way in: it filters points that are too close, then updates all three.
 * The width has to be set before the first point, because each circle takes its radius when it is
 * created. Any of the three parts may be missing, and the methods then skip it.
 */
#include "levels/Line.h"

#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(Line);

void Line::Awake() {
    // A template may leave the references out: the parts sit on the stroke's own object.
    if (!lineRenderer) lineRenderer = gameObject().GetComponent<vel::LineRenderer>();
    if (!edgeCollider) edgeCollider = gameObject().GetComponent<vel::EdgeCollider2D>();
    if (!rigidBody) rigidBody = gameObject().GetComponent<vel::Rigidbody2D>();
    // Only reports the problem; the stroke goes on with the parts it has.
    if (!lineRenderer || !edgeCollider || !rigidBody)
        vel::Log::Errorf("{}: a stroke needs a line renderer, an edge collider and a rigid body on its object", Describe());
    // The edge collider's default chain would stand at the origin until the stroke has two points.
    if (edgeCollider && pointsCount < 2) edgeCollider->set_enabled(false);
}

void Line::AddPoint(vel::Vector2 newPoint) {
    if (pointsCount > 0) {
        // The fixed floor wins over a smaller setting: a distance of 0 still acts as 0.01. At the
        // default 0.1, a point 0.05 from the last is dropped and one 0.2 away is kept.
        float minimum = std::max(pointsMinDistance, kMinPointSeparation);
        if (vel::Vector2::Distance(newPoint, GetLastPoint()) < minimum) return;
    }
    points.push_back(newPoint);
    ++pointsCount;
    AddPointCollider(newPoint);
    if (lineRenderer) {
        // The count has to grow first, so that the new last index exists when its position is set.
        lineRenderer->set_positionCount(pointsCount);
        lineRenderer->SetPosition(pointsCount - 1, {newPoint.x, newPoint.y, 0});
    }
    // A chain needs two points, so the collider that Awake switched off comes on with the second
    // one.
    if (pointsCount >= 2 && edgeCollider) {
        edgeCollider->SetPoints(points);
        edgeCollider->set_enabled(true);
    }
}

// Adds a new circle for each point and leaves earlier ones as they are, so a later change of width
// does not resize them. A radius of 0 keeps the collider's own default.
void Line::AddPointCollider(vel::Vector2 point) {
    auto& circle = gameObject().AddComponent<vel::CircleCollider2D>();
    circle.set_offset(point);
    if (circleColliderRadius > 0) circle.set_radius(circleColliderRadius);
}

// Without a renderer the answer comes from the point list, so the distance filter in AddPoint
// still works.
vel::Vector2 Line::GetLastPoint() const {
    if (!lineRenderer || pointsCount == 0) return points.empty() ? vel::Vector2{} : points.back();
    vel::Vector3 last = lineRenderer->GetPosition(pointsCount - 1);
    return {last.x, last.y};
}

void Line::UsePhysics(bool usePhysics) {
    if (rigidBody) rigidBody->set_isKinematic(!usePhysics);
}

void Line::SetMass(float mass) {
    if (rigidBody) rigidBody->set_mass(mass);
}

void Line::SetLineColor(const vel::ColorGradient& colorGradient) {
    if (lineRenderer) lineRenderer->colorGradient = colorGradient;
}

void Line::SetPointsMinDistance(float distance) { pointsMinDistance = distance; }

// A width of 0.2 gives a radius of 0.1, so the colliders reach as far as the drawn edge.
void Line::SetLineWidth(float width) {
    if (lineRenderer) lineRenderer->SetWidth(width);
    circleColliderRadius = width * 0.5f;
    if (edgeCollider) edgeCollider->set_edgeRadius(circleColliderRadius);
}

void Line::Fields(vel::FieldVisitor& f) {
    f("lineRenderer", lineRenderer)("edgeCollider", edgeCollider)("rigidBody", rigidBody);
    f("points", points)("pointsCount", pointsCount)("pointsMinDistance", pointsMinDistance);
    f("circleColliderRadius", circleColliderRadius);
}
