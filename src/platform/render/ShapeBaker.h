#pragma once
// Rasterises a ShapeDesc into pixels once, so that drawing it later is a plain textured quad
// (filling polygons every frame is what makes the software renderer slow).
#include "platform/render/PixelBuffer.h"
#include "platform/render/ShapeDesc.h"

namespace vel {

class ShapeBaker {
public:
    /// Largest side a bake may have, in pixels.
    static constexpr int kMaxSide = 4096;

    /// The shape's box stretched over width x height pixels: gradient or fill, outline, and
    /// edges anti-aliased by their exact pixel coverage (signed distance), so the result is the
    /// same on every run. Pixels outside the shape keep its colour with alpha 0, so that linear
    /// filtering does not darken the edge. Throws std::invalid_argument on a size outside
    /// 1..kMaxSide and FieldError on a shape that fails Validate().
    static PixelBuffer Bake(const ShapeDesc& shape, int width, int height);

    /// Signed distance from the shape's edge in local units (negative inside), at a point in
    /// local units around the centre, y up.
    static float Distance(const ShapeDesc& shape, Vector2 p);
};

}  // namespace vel
