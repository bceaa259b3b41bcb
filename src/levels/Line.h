#pragma once
// One drawn stroke: a polyline with a circle collider at every accepted point and an edge chain
// through all of them, on a body that is kinematic while drawn.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ColorGradient.h"
#include "platform/scene/LineRenderer.h"

class Line : public vel::Component {
public:
    /// Below this (world units) two points count as one, whatever the configured distance: the
    /// physics engine refuses an edge chain with coincident vertices.
    static constexpr float kMinPointSeparation = 0.01f;

    vel::Ref<vel::LineRenderer> lineRenderer;
    vel::Ref<vel::EdgeCollider2D> edgeCollider;
    vel::Ref<vel::Rigidbody2D> rigidBody;
    /// Accepted points in drawing order, in the stroke's own space (the world, as the stroke sits at the origin).
    std::vector<vel::Vector2> points;
    int pointsCount = 0;
    float pointsMinDistance = 0.1f;
    float circleColliderRadius = 0;

    void Awake() override;

    /// Appends the point unless it is closer to the last one than the minimum distance; the first
    /// point is always taken.
    void AddPoint(vel::Vector2 newPoint);
    /// The renderer's last position; the origin while the stroke has no point.
    vel::Vector2 GetLastPoint() const;
    /// Dynamic when true, kinematic when false.
    void UsePhysics(bool usePhysics);
    void SetMass(float mass);
    void SetLineColor(const vel::ColorGradient& colorGradient);
    void SetPointsMinDistance(float distance);
    /// World units; the colliders get half of it as their radius.
    void SetLineWidth(float width);

    void Fields(vel::FieldVisitor& f) override;

private:
    void AddPointCollider(vel::Vector2 point);
};
