#pragma once
#include <cstdint>

/// The change of the experience bar: negative for a loss.
struct ExpGainEventArgs {
    std::int32_t ExpGained = 0;
};
