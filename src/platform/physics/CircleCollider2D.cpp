/*
 * A circle collider: set_radius checks and stores the radius, then has the shape rebuilt, and
 * BuildShapes emits one circle at the offset.
 */
#include "platform/physics/CircleCollider2D.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace vel {

void CircleCollider2D::set_radius(float radius) {
    // NaN fails every comparison, so !(radius > 0) refuses it where radius <= 0 would not.
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::Errorf("circle collider of {}: radius {} must be above 0", Describe(), radius);
        return;
    }
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const { sink.Circle(offset(), radius_); }

void CircleCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("radius", radius_);
}

VEL_REGISTER_COMPONENT(vel::CircleCollider2D);

}  // namespace vel
