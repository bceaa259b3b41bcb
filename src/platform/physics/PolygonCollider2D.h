#pragma once
// A simple polygon through `points` (plus the offset), convex or not: concave outlines are cut
// into triangles.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace vel {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();

    const std::vector<Vector2>& points() const { return points_; }
    /// Needs at least three points; fewer are refused with an error line.
    bool SetPoints(const std::vector<Vector2>& points);

    void BuildShapes(ShapeSink& sink) const override;
    void Fields(FieldVisitor& f) override;

private:
    std::vector<Vector2> points_;
};

}  // namespace vel
