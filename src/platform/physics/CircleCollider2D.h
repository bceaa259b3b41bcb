#pragma once
// A circle of `radius` around the offset; the larger of the x and y scales applies to it.
#include "platform/physics/Collider2D.h"

namespace vel {

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    /// Refused with an error line when not above 0.
    void set_radius(float radius);

    void BuildShapes(ShapeSink& sink) const override;
    void Fields(FieldVisitor& f) override;

private:
    float radius_ = 0.5f;
};

}  // namespace vel
