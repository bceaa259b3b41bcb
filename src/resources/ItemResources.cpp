/*
 * Currency arithmetic that stops at the 64-bit limits instead of wrapping.
 */
#include "resources/ItemResources.h"

#include <limits>

namespace {
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    // A sum overflows only when both operands have the same sign, so the sign of b tells which
    // limit was passed.
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? kMax : kMin;
    return out;
}
}  // namespace

ItemResources::ItemResources(std::int32_t id, std::int64_t amount, TypeResources kind) : value(amount) {
    idItem = id;
    type = kind;
}

void ItemResources::Add(std::int64_t number) { value = SaturatingAdd(value, number); }

void ItemResources::Sub(std::int64_t number) {
    std::int64_t out;
    // Overflow with a positive number means a result far below 0, hence 0; with a negative number
    // it means one above the maximum.
    if (__builtin_sub_overflow(value.Get(), number, &out)) out = number > 0 ? 0 : kMax;
    value = out < 0 ? 0 : out;
}
