/*
 * A chain of line segments through points_, with optional thickness. SetPoints and set_edgeRadius
 * check their input, store it and have the shapes rebuilt. BuildShapes emits plain segments at
 * radius 0, and otherwise a band per segment with round caps at the points.
 */
#include "platform/physics/EdgeCollider2D.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace vel {

EdgeCollider2D::EdgeCollider2D() : points_{{-0.5f, 0}, {0.5f, 0}} {}

bool EdgeCollider2D::SetPoints(const std::vector<Vector2>& points) {
    if (points.size() < 2) {
        Log::Errorf("edge collider of {}: {} point(s) given, an edge chain needs at least 2", Describe(), points.size());
        return false;
    }
    // All points are checked before any is stored, so a refused call leaves the old chain in
    // place.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            Log::Errorf("edge collider of {}: point {} is not a finite number", Describe(), i);
            return false;
        }
    points_ = points;
    ShapeChanged();
    return true;
}

void EdgeCollider2D::set_edgeRadius(float radius) {
    if (!(radius >= 0) || !std::isfinite(radius)) {
        Log::Errorf("edge collider of {}: edge radius {} must be 0 or more", Describe(), radius);
        return;
    }
    edgeRadius_ = radius;
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
    Vector2 o = offset();
    // Written as i + 1 < size because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        Vector2 a = points_[i] + o, b = points_[i + 1] + o;
        if (edgeRadius_ <= 0) {
            sink.Segment(a, b);
            continue;
        }
        // A capsule: the segment's band, and a round cap at each point.
        Vector2 side = Vector2(-(b - a).y, (b - a).x).Normalized() * edgeRadius_;
        // From (0, 0) to (2, 0) with radius 0.5, side is (0, 0.5) and the band runs from (0, -0.5)
        // to (2, 0.5). A zero side has no band to emit, only caps.
        if (side.Magnitude() > 0) sink.Polygon({a - side, b - side, b + side, a + side});
        sink.Circle(a, edgeRadius_);
        // Each segment caps its start and only the last one its end, so a point shared by two
        // segments gets one circle.
        if (i + 2 == points_.size()) sink.Circle(b, edgeRadius_);
    }
}

void EdgeCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("edgeRadius", edgeRadius_);
    f("points", points_);
}

VEL_REGISTER_COMPONENT(vel::EdgeCollider2D);

}  // namespace vel
