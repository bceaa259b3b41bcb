/*
 * Finds the colour at a position in one pass, keeping the nearest stop on each side.
 */
#include "platform/render/ColorGradient.h"

namespace vel {

Color ColorGradient::Evaluate(float t) const {
    const GradientStop* before = nullptr;
    const GradientStop* after = nullptr;
    for (auto& stop : stops) {
        if (stop.time <= t && (!before || stop.time >= before->time)) before = &stop;
        if (stop.time >= t && (!after || stop.time < after->time)) after = &stop;
    }
    if (!before && !after) return Color::white();
    if (!before) return after->color;
    // A stop exactly at t is both neighbours; returning here avoids dividing 0 by 0.
    if (!after || after->time <= before->time) return before->color;
    return Color::Lerp(before->color, after->color, (t - before->time) / (after->time - before->time));
}

}  // namespace vel
