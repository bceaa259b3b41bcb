/*
 * Gives UTC time from one of two sources held in per-engine state: a fixed start that advances
 * with the engine's realtime, or the system clock plus an offset. UtcNow picks the source, and
 * UtcNowFields and UnixSeconds build on its result. Fields and FromFields are plain conversions
 * that do not touch the state.
 */
#include "platform/app/WallClock.h"

#include <ctime>
#include <optional>

#include "platform/core/Engine.h"

namespace vel {
namespace {
using namespace std::chrono;

// setTo decides which other field counts: while it holds a value, realtimeAtSet is used and offset
// is ignored.
struct WallClockState {
    milliseconds offset{0};
    std::optional<system_clock::time_point> setTo;
    double realtimeAtSet = 0;
};

WallClockState& State() { return Engine::Current().Static<WallClockState>(); }
}  // namespace

WallClock::TimePoint WallClock::UtcNow() {
    Engine& engine = Engine::Current();
    const WallClockState& state = engine.Static<WallClockState>();
    if (state.setTo) {
        // Set at realtime 10 and asked at 12.5, the clock reads setTo plus 2.5 s.
        duration<double> since(engine.time().realtime - state.realtimeAtSet);
        return *state.setTo + duration_cast<system_clock::duration>(since);
    }
    return system_clock::now() + state.offset;
}

UtcFields WallClock::UtcNowFields() { return Fields(UtcNow()); }

std::int64_t WallClock::UnixSeconds() { return duration_cast<seconds>(UtcNow().time_since_epoch()).count(); }

UtcFields WallClock::Fields(TimePoint time) {
    // Floor, not truncate: before 1970 the millisecond part must stay positive.
    auto ms = floor<milliseconds>(time.time_since_epoch());
    // For -1 ms this floors to second -1, which leaves 999 for the millisecond field.
    auto secs = floor<seconds>(ms);
    std::time_t t = static_cast<std::time_t>(secs.count());
    std::tm tm{};
    gmtime_r(&t, &tm);
    UtcFields f;
    f.year = tm.tm_year + 1900;
    f.month = tm.tm_mon + 1;
    f.day = tm.tm_mday;
    f.hour = tm.tm_hour;
    f.minute = tm.tm_min;
    f.second = tm.tm_sec;
    f.millisecond = static_cast<int>((ms - secs).count());
    f.weekday = tm.tm_wday;
    return f;
}

WallClock::TimePoint WallClock::FromFields(const UtcFields& fields) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0; weekday is not read.
    tm.tm_year = fields.year - 1900;
    tm.tm_mon = fields.month - 1;
    tm.tm_mday = fields.day;
    tm.tm_hour = fields.hour;
    tm.tm_min = fields.minute;
    tm.tm_sec = fields.second;
    return system_clock::from_time_t(timegm(&tm)) + milliseconds(fields.millisecond);
}

void WallClock::Set(TimePoint now) {
    Engine& engine = Engine::Current();
    WallClockState& state = engine.Static<WallClockState>();
    state.setTo = now;
    state.realtimeAtSet = engine.time().realtime;
}

void WallClock::SetOffset(milliseconds offset) {
    WallClockState& state = State();
    // Without this UtcNow would go on using setTo and ignore the new offset.
    state.setTo.reset();
    state.offset = offset;
}

void WallClock::Reset() { State() = WallClockState{}; }

}  // namespace vel
