#pragma once
// A rectangle of `size` centred on the offset, in the object's local space.
#include "platform/physics/Collider2D.h"

namespace vel {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return size_; }
    /// Refused with an error line when a side is not above 0.
    void set_size(Vector2 size);

    void BuildShapes(ShapeSink& sink) const override;
    void Fields(FieldVisitor& f) override;

private:
    Vector2 size_{1, 1};
};

}  // namespace vel
