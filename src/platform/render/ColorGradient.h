#pragma once
// Colour along a line (0 at its first point, 1 at its last), as sorted stops.
#include <vector>

#include "platform/core/Math.h"

namespace vel {

struct GradientStop {
    float time = 0;  ///< 0..1
    Color color;
    bool operator==(const GradientStop&) const = default;
};

struct ColorGradient {
    std::vector<GradientStop> stops{};  ///< any order; empty means white

    static ColorGradient Solid(Color c) { return {{{0, c}}}; }
    static ColorGradient TwoColor(Color start, Color end) { return {{{0, start}, {1, end}}}; }
    /// Linear between neighbouring stops, held flat before the first and after the last.
    Color Evaluate(float t) const;
    bool operator==(const ColorGradient&) const = default;
};

}  // namespace vel
