#include "resources/ItemStack.h"

#include <algorithm>
#include <limits>

namespace {
std::int32_t Clamped(std::int64_t a, std::int64_t b, bool add) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // a is a 32-bit value; b is clamped first so the 64-bit sum cannot overflow.
    std::int64_t step = std::clamp<std::int64_t>(b, -(hi + 1) * 2, hi * 2);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(add ? a + step : a - step, lo, hi));
}
}  // namespace

ItemStack::ItemStack(std::int32_t id, std::int32_t count, TypeResources kind) {
    idItem = id;
    fragment = count;
    type = kind;
}

void ItemStack::Add(std::int64_t number) { fragment = Clamped(fragment, number, true); }
void ItemStack::Sub(std::int64_t number) { fragment = Clamped(fragment, number, false); }
