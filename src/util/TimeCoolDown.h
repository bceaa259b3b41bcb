#pragma once
#include <cstdint>

/// A countdown of hours, minutes and seconds that borrows like a clock.
struct TimeCoolDown {
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t hours = 0;

    TimeCoolDown() = default;
    TimeCoolDown(std::int32_t hour, std::int32_t min, std::int32_t sec) : minute(min), second(sec), hours(hour) {}

    /// Takes one second off, borrowing a minute and then an hour when a field goes below 0.
    void CoolDownSec();
    /// True as soon as any field is negative.
    bool isFinishCount() const { return hours < 0 || minute < 0 || second < 0; }
    std::int32_t GetSecondTime() const { return hours * 3600 + minute * 60 + second; }
};
