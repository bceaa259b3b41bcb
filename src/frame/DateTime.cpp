/*
 * Converts between calendar fields, tick counts and system-clock instants. Values other than the
 * default zero are built through FromTicks, which keeps ticks_ within 0..MaxTicks, and the
 * calendar getters rely on that. Changes between UTC and local time go through a time point, with
 * localtime_r one way and mktime the other. Comparison and subtraction look at ticks alone, so
 * both sides should be of the same kind.
 */
#include "frame/DateTime.h"

#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/app/WallClock.h"

namespace {
using namespace std::chrono;

constexpr sys_days kEpoch0001 = sys_days(year{1} / January / 1);
constexpr std::int64_t kUnixEpochTicks = (sys_days(year{1970} / January / 1) - kEpoch0001).count() * DateTime::TicksPerDay;

year_month_day CivilDate(std::int64_t ticks) {
    // The integer division drops the time of day; it rounds down only because ticks are never
    // negative.
    return year_month_day(kEpoch0001 + days(ticks / DateTime::TicksPerDay));
}

std::int64_t TicksOf(const std::tm& tm, std::int64_t subSecondTicks) {
    // tm counts years from 1900 and months from 0, hence the offsets; TmOf applies the reverse
    // ones.
    auto ymd = year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} / day{static_cast<unsigned>(tm.tm_mday)};
    std::int64_t dayCount = (sys_days(ymd) - kEpoch0001).count();
    return dayCount * DateTime::TicksPerDay + (tm.tm_hour * 3600LL + tm.tm_min * 60LL + tm.tm_sec) * DateTime::TicksPerSecond +
           subSecondTicks;
}

std::tm TmOf(const DateTime& t) {
    std::tm tm{};
    tm.tm_year = t.Year() - 1900;
    tm.tm_mon = t.Month() - 1;
    tm.tm_mday = t.Day();
    tm.tm_hour = t.Hour();
    tm.tm_min = t.Minute();
    tm.tm_sec = t.Second();
    // -1 lets mktime work out whether summer time applies on that date; a fixed 0 could shift
    // summer times by an hour.
    tm.tm_isdst = -1;
    return tm;
}
}  // namespace

std::optional<DateTime> DateTime::TryMake(int y, int mo, int d, int h, int mi, int s, int ms, DateTimeKind kind) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 ||
        ms < 0 || ms > 999)
        return std::nullopt;
    year_month_day ymd = year{y} / month{static_cast<unsigned>(mo)} / day{static_cast<unsigned>(d)};
    // The range checks above let 30 February through; ok() rejects it, knowing month lengths and
    // leap years.
    if (!ymd.ok()) return std::nullopt;
    std::int64_t ticks = (sys_days(ymd) - kEpoch0001).count() * TicksPerDay +
                         (h * 3600LL + mi * 60LL + s) * TicksPerSecond + ms * 10'000LL;
    return FromTicks(ticks, kind);
}

DateTime::DateTime(int y, int mo, int d, int h, int mi, int s, int ms, DateTimeKind kind) {
    auto made = TryMake(y, mo, d, h, mi, s, ms, kind);
    if (!made)
        throw std::out_of_range(fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03} is not a valid date and time", y, mo,
                                            d, h, mi, s, ms));
    *this = *made;
}

DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind) {
    DateTime t;
    t.ticks_ = ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks);
    t.kind_ = kind;
    return t;
}

DateTime DateTime::FromTimePoint(system_clock::time_point utc, DateTimeKind kind) {
    auto sinceEpoch = duration_cast<TimeSpan>(utc.time_since_epoch());
    if (kind != DateTimeKind::Local) return FromTicks(kUnixEpochTicks + sinceEpoch.count(), kind);
    // Rounded down, not toward zero, so the sub-second part is not negative before 1970: 0.3 s
    // before it gives second -1 and 7,000,000 ticks.
    std::int64_t unixSeconds = floor<seconds>(utc.time_since_epoch()).count();
    std::int64_t subSecond = sinceEpoch.count() - unixSeconds * TicksPerSecond;
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTicks(TicksOf(tm, subSecond), DateTimeKind::Local);
}

DateTime DateTime::Now() { return FromTimePoint(vel::WallClock::UtcNow(), DateTimeKind::Local); }
DateTime DateTime::UtcNow() { return FromTimePoint(vel::WallClock::UtcNow(), DateTimeKind::Utc); }
DateTime DateTime::Today() { return Now().Date(); }

int DateTime::Year() const { return static_cast<int>(CivilDate(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).day())); }

DateTime DateTime::Add(TimeSpan span) const {
    std::int64_t n = span.count();
    // Clamped rather than wrapped: the calendar has an end on both sides.
    if (n > 0 && ticks_ > MaxTicks - n) return FromTicks(MaxTicks, kind_);
    if (n < 0 && ticks_ < -n) return FromTicks(0, kind_);
    return FromTicks(ticks_ + n, kind_);
}

DateTime DateTime::AddSeconds(double s) const {
    return Add(TimeSpan(static_cast<std::int64_t>(s * static_cast<double>(TicksPerSecond))));
}

system_clock::time_point DateTime::ToTimePoint() const {
    if (kind_ != DateTimeKind::Local)
        return system_clock::time_point(duration_cast<system_clock::duration>(TimeSpan(ticks_ - kUnixEpochTicks)));
    std::tm tm = TmOf(*this);
    std::time_t t = std::mktime(&tm);
    auto whole = system_clock::from_time_t(t);
    // tm holds whole seconds only, so the remaining ticks are added back here.
    return whole + duration_cast<system_clock::duration>(TimeSpan(ticks_ % TicksPerSecond));
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // An unspecified value counts as UTC in ToTimePoint, so its ticks stay the same and only the
    // kind changes.
    return FromTimePoint(ToTimePoint(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return FromTimePoint(ToTimePoint(), DateTimeKind::Local);
}

std::int64_t DateTime::ToUnixSeconds() const {
    // Half a second before 1970 gives -1; a plain cast would give 0.
    return floor<seconds>(ToTimePoint().time_since_epoch()).count();
}

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
}
