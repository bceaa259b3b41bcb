#pragma once
// Calendar time in UTC, apart from game time. Tests set it or shift it per engine; a set clock
// then runs on with the engine's real (unscaled) time, so it stays deterministic under a manual clock.
#include <chrono>
#include <cstdint>

namespace vel {

struct UtcFields {
    int year = 1970, month = 1, day = 1;  ///< month 1–12, day 1–31
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int weekday = 4;  ///< 0 = Sunday
};

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    static UtcFields UtcNowFields();
    static std::int64_t UnixSeconds();
    static UtcFields Fields(TimePoint time);
    /// The time point of a UTC calendar time (fields out of range carry over, as timegm does).
    static TimePoint FromFields(const UtcFields& fields);

    /// From now on this engine's clock reads `now`, then runs on with real time.
    static void Set(TimePoint now);
    /// This engine's clock reads the system's UTC time shifted by `offset`.
    static void SetOffset(std::chrono::milliseconds offset);
    /// Back to the system's UTC time.
    static void Reset();
};

}  // namespace vel
