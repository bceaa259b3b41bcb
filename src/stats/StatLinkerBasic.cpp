/*
 * Computes the linked value afresh on each call, with no caching.
 */
#include "stats/StatLinkerBasic.h"

#include <cmath>
#include <limits>

#include "stats/Stat.h"

namespace {

std::int32_t TruncateSaturating(float value) {
    // Casting an out-of-range float is undefined, hence the checks first; 2^31 is exact as a
    // float, the largest int32 is not.
    constexpr float kTwoPow31 = 2147483648.0f;
    if (std::isnan(value)) return 0;
    if (value >= kTwoPow31) return std::numeric_limits<std::int32_t>::max();
    if (value <= -kTwoPow31) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t StatLinkerBasic::Value() const {
    return TruncateSaturating(LinkedStat().StatValue() * ratio);
}
