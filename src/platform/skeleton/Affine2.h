#pragma once
// A 2D affine transform [a b tx; c d ty]: the world transforms of bones and attachments.
#include <cmath>

#include "platform/core/Math.h"

namespace vel {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// Scale, then rotate (degrees, counter-clockwise), then translate.
    static Affine2 FromTRS(Vector2 t, float rotationDeg, Vector2 scale) {
        float r = rotationDeg * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, t.x, t.y};
    }
    /// `*this` applied after `o`.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    constexpr Vector2 Translation() const { return {tx, ty}; }
    /// Direction of the local x axis, degrees counter-clockwise.
    float RotationX() const { return std::atan2(c, a) * Mathf::Rad2Deg; }
    float ScaleX() const { return std::sqrt(a * a + c * c); }
    float ScaleY() const { return std::sqrt(b * b + d * d); }
    /// True when the transform mirrors (an odd number of flips).
    constexpr bool Mirrors() const { return a * d - b * c < 0; }
};

}  // namespace vel
