#pragma once
// An open chain of segments through `points` (plus the offset). With an edge radius each segment
// is a capsule of that radius, solid for point tests and casts; without one, a thin line.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace vel {

class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D();

    const std::vector<Vector2>& points() const { return points_; }
    /// Needs at least two points; fewer are refused with an error line.
    bool SetPoints(const std::vector<Vector2>& points);
    int pointCount() const { return static_cast<int>(points_.size()); }
    int edgeCount() const { return static_cast<int>(points_.size()) - 1; }
    float edgeRadius() const { return edgeRadius_; }
    /// World units; negative values are refused with an error line.
    void set_edgeRadius(float radius);

    void BuildShapes(ShapeSink& sink) const override;
    void Fields(FieldVisitor& f) override;

private:
    std::vector<Vector2> points_;
    float edgeRadius_ = 0;
};

}  // namespace vel
