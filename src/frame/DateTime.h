#pragma once
// A calendar date and time of day, counted in ticks of 100 ns from 0001-01-01 00:00:00, with a
// kind that says whether it is on the local clock or in UTC. The record's dailyTime and the
// network clock are kept this way; the local clock follows the process's time zone (TZ).
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/Fields.h"

enum class DateTimeKind { Unspecified, Utc, Local };

/// A duration in ticks of 100 ns.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
    static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;  // 9999-12-31 23:59:59.9999999

    /// 0001-01-01 00:00:00.
    DateTime() = default;
    /// Throws std::out_of_range naming the bad part when the fields are not a date and time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    /// Nothing when the fields are not a date and time (a month 13, a 30 February, a year 0).
    static std::optional<DateTime> TryMake(int year, int month, int day, int hour, int minute, int second,
                                           int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    /// Ticks outside 0..MaxTicks are clamped.
    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime MaxValue() { return FromTicks(MaxTicks); }

    /// The engine's wall clock, as local time, as UTC, and the start of the local day.
    static DateTime Now();
    static DateTime UtcNow();
    static DateTime Today();
    static DateTime FromTimePoint(std::chrono::system_clock::time_point utc, DateTimeKind kind);

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(TickOfDay() / (3600 * TicksPerSecond)); }
    int Minute() const { return static_cast<int>(TickOfDay() / (60 * TicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(TickOfDay() / TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(TickOfDay() / 10'000 % 1000); }
    /// The same day at 00:00:00.
    DateTime Date() const { return FromTicks(ticks_ - TickOfDay(), kind_); }

    DateTime Add(TimeSpan span) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int days) const { return Add(TimeSpan(std::int64_t{days} * TicksPerDay)); }

    /// The instant on the system clock; a local value goes through the time zone, an unspecified one counts as UTC.
    std::chrono::system_clock::time_point ToTimePoint() const;
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    /// Whole seconds since 1970-01-01 00:00:00 UTC.
    std::int64_t ToUnixSeconds() const;

    /// "2024-03-05 14:07:09" for logs.
    std::string ToString() const;

    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

private:
    std::int64_t TickOfDay() const { return ticks_ % TicksPerDay; }
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

/// A date-time member of a record is stored as its tick count, which round-trips exactly; the
/// kind is not stored (every stored date-time of the game is on the local clock).
template <>
struct vel::FieldAdapter<DateTime> {
    static vel::FieldRef Make(DateTime& value) {
        return vel::field::Int{[&value] { return value.Ticks(); },
                               [&value](std::int64_t v) { value = DateTime::FromTicks(v, DateTimeKind::Local); }, 0,
                               DateTime::MaxTicks, false};
    }
};
