/*
 * A rectangle collider: set_size checks and stores the size, then has the shape rebuilt, and
 * BuildShapes emits the four corners in order around the outline.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace vel {

void BoxCollider2D::set_size(Vector2 size) {
    // Written as !(x > 0) so that NaN is refused too.
    if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Log::Errorf("box collider of {}: size ({}, {}) must be above 0 on both sides", Describe(), size.x, size.y);
        return;
    }
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
    // Size (2, 1) at offset (3, 0) spans x from 2 to 4 and y from -0.5 to 0.5.
    Vector2 h = size_ * 0.5f;
    Vector2 c = offset();
    sink.Polygon({{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}});
}

void BoxCollider2D::Fields(FieldVisitor& f) {
    Collider2D::Fields(f);
    f("size", size_);
}

VEL_REGISTER_COMPONENT(vel::BoxCollider2D);

}  // namespace vel
