#pragma once
#include <cstdint>

#include "frame/DateTime.h"
#include "platform/core/Fields.h"

/// A calendar time of six fields. Made without arguments it holds the largest date-time, so a
/// Year of 9999 means "not set".
struct TimeInGame {
    std::int32_t Day = 31;
    std::int32_t Month = 12;
    std::int32_t Year = 9999;
    std::int32_t Minutes = 59;
    std::int32_t Hours = 23;
    std::int32_t Second = 59;

    TimeInGame() = default;
    /// Copies the date and the time of day; milliseconds are dropped.
    explicit TimeInGame(const ::DateTime& time);

    /// The date-time of the six fields, or the current local time when they are not one.
    ::DateTime DateTime() const;
    /// Year 9999: never set.
    bool IsUnset() const { return Year == 9999; }

    bool operator==(const TimeInGame&) const = default;

    void Fields(vel::FieldVisitor& f) {
        f("Day", Day)("Month", Month)("Year", Year)("Minutes", Minutes)("Hours", Hours)("Second", Second);
    }
};
