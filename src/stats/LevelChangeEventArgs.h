/*
 * Carries both levels of a change, so handlers can compare them.
 */
#pragma once
#include <cstdint>

struct LevelChangeEventArgs {
    std::int32_t NewLevel = 0;
    std::int32_t OldLevel = 0;
};
