#pragma once
#include <cstdint>

class TrackingHelper {
public:
    /// Retries of the current level, sent as "level_retry" (one counter per engine).
    static std::int32_t& countRetry();
};
