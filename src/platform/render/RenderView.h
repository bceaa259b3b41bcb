#pragma once
// Where the 720x1280 reference screen lands on a device's output. Draw calls take output
// pixels (origin top left, y down); the camera maps world units through this.
#include "platform/core/Math.h"

namespace vel {

struct RenderView {
    static constexpr int kReferenceWidth = 720;
    static constexpr int kReferenceHeight = 1280;

    int outputWidth = kReferenceWidth;    ///< size of the drawing space, pixels
    int outputHeight = kReferenceHeight;
    Rect viewport{0, 0, kReferenceWidth, kReferenceHeight};  ///< the reference screen inside it, letter-boxed

    /// The largest centred rect of the reference aspect that fits in the output.
    static RenderView Letterboxed(int outputWidth, int outputHeight);
    /// Output pixels per reference pixel.
    float Scale() const { return viewport.width / kReferenceWidth; }
    /// A reference pixel (origin top left) to output pixels, and back.
    Vector2 FromReference(Vector2 p) const { return {viewport.x + p.x * Scale(), viewport.y + p.y * Scale()}; }
    Vector2 ToReference(Vector2 p) const { return {(p.x - viewport.x) / Scale(), (p.y - viewport.y) / Scale()}; }
    bool operator==(const RenderView&) const = default;
};

}  // namespace vel
