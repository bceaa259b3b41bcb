/*
 * Takes the time from the Date header of a web reply. OnAwake clears check and starts GetTime,
 * which waits on Fetch, passes the header through ParseHttpDate and hands a good date to Publish.
 * Publish alone sets check to true and moves UtilityGame's clock, so each failing path leaves both
 * as they were. The request is cancelled when the component is destroyed or the application quits.
 */
#include "frame/TimeManager.h"

#include <array>
#include <memory>
#include <vector>

#include "frame/UtilityGame.h"
#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/http/WebAddress.h"

VEL_REGISTER_COMPONENT(TimeManager);

namespace {

constexpr float kHeaderWaitSeconds = 0.1f;
constexpr std::array<std::string_view, 7> kWeekdays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// The digits at [at, at + count) as a number, or -1 when any is not a digit.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
    // There is no bounds check here: the caller must have made sure that the range lies inside the
    // text, as ParseHttpDate does by first fixing the length at 29 characters.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

/// 1-based position of `name` in `names`, or 0.
template <std::size_t N> int IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<int>(i) + 1;
    return 0;
}

/// 0 = Sunday; 0001-01-01 was a Monday.
int Weekday(const DateTime& date) { return static_cast<int>((date.Ticks() / DateTime::TicksPerDay + 1) % 7); }

/// A header value short enough and printable for a log line.
std::string Quoted(std::string_view value) {
    constexpr std::size_t kShown = 64;
    // The cut comes before the cleaning, so the work stays small however long a header the server
    // sends.
    std::string shown = vel::PrintableAddress(value.substr(0, kShown));
    return "\"" + shown + (value.size() > kShown ? "…\"" : "\"");
}

}  // namespace

std::optional<DateTime> TimeManager::ParseHttpDate(std::string_view text) {
    // "ddd, dd MMM yyyy HH:mm:ss 'GMT'": every position is fixed, so the length bounds the input.
    constexpr std::string_view kShape = "Sun, 06 Nov 1994 08:49:37 GMT";
    if (text.size() != kShape.size()) return std::nullopt;
    if (text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' || text[19] != ':' ||
        text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    // IndexOf counts from 1 and gives 0 for no match. Taking 1 off makes Sunday 0, as Weekday has
    // it, and an unknown name -1; the month keeps its 1-based number because TryMake wants it so.
    const int weekday = IndexOf(kWeekdays, text.substr(0, 3)) - 1;
    const int month = IndexOf(kMonths, text.substr(8, 3));
    const int day = Digits(text, 5, 2), year = Digits(text, 12, 4);
    const int hour = Digits(text, 17, 2), minute = Digits(text, 20, 2), second = Digits(text, 23, 2);
    if (weekday < 0 || month == 0 || day < 0 || year < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
    // TryMake refuses a 31 April, a year 0, an hour 24 and a second 60.
    auto date = DateTime::TryMake(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
    // The weekday is worked out again from the date: 6 November 1994 is day 728237 counted from 0,
    // and (728237 + 1) % 7 is 0, Sunday, so the same date with "Mon" is refused.
    if (!date || Weekday(*date) != weekday) return std::nullopt;
    return date;
}

void TimeManager::OnAwake() {
    check = false;
    UpdateTime();
}

void TimeManager::UpdateTime() {
    auto logTime = [this](bool ok) {
        if (ok) vel::Log::Info("Current time " + currentTime.ToString());
    };
    StartCoroutine(GetTime(std::move(logTime)));
}

vel::Routine TimeManager::Fetch(std::string url, std::shared_ptr<std::optional<vel::HttpResponse>> out) {
    // The answer is kept in shared state: this routine can end (the object deactivated) while
    // the request still delivers.
    request_ = vel::Http::Get(url, vel::Ref<vel::Component>(this), [out](const vel::HttpResponse& r) { *out = r; });
    auto arrived = [out] { return out->has_value(); };
    // Resumes only after the callback has filled `out`, which is why GetTime may dereference the
    // optional without a test. A network failure has to arrive as a response too, with `answered`
    // false.
    co_await vel::WaitUntil(std::move(arrived));
}

vel::Routine TimeManager::GetTime(std::function<void(bool)> callBack) {
    std::vector<std::string> endpoints = vel::Settings::Current().GetStringList("timeEndpoints");
    if (endpoints.empty()) {
        vel::Log::Warning("TimeManager: the timeEndpoints setting names no address; the device clock is used");
        if (callBack) callBack(check);
        co_return;
    }
    auto first = std::make_shared<std::optional<vel::HttpResponse>>();
    co_await Fetch(endpoints[0], first);
    const vel::HttpResponse* answer = &**first;
    // Declared outside the branch because `answer` may point into it after the branch has ended;
    // the shared pointers keep both responses alive until the routine finishes. If the first
    // endpoint gives a 503 and the second a good reply, `answer` moves from one to the other.
    auto second = std::make_shared<std::optional<vel::HttpResponse>>();
    if (answer->answered && answer->IsHttpError()) {
        if (endpoints.size() < 2) {
            answer = nullptr;
        } else {
            co_await Fetch(endpoints[1], second);
            answer = &**second;
            if (!answer->answered || answer->IsHttpError()) answer = nullptr;
        }
    } else if (!answer->answered) {
        answer = nullptr;  // a network-level failure: the second endpoint is not tried
    }
    if (answer) {
        std::optional<std::string> header = answer->Header("date");
        co_await vel::WaitRealSeconds(kHeaderWaitSeconds);
        std::optional<DateTime> utc = header ? ParseHttpDate(*header) : std::nullopt;
        if (utc) Publish(*utc);
        else
            vel::Log::Warningf("TimeManager: {} sent {}; the device clock is used", vel::PrintableAddress(answer->url),
                               header ? "the date header " + Quoted(*header) + ", which is not an HTTP date"
                                      : std::string("no date header"));
    }
    if (callBack) callBack(check);
}

void TimeManager::Publish(const DateTime& utc) {
    currentTime = utc;
    check = true;
    // The mark and the time belong together: UtilityGame adds the real time elapsed since the mark
    // to the stored time, so changing one without the other would shift the clock.
    UtilityGame::timeGetServerTimeSinceLevelLoad() = vel::Time::realtimeSinceStartup();
    UtilityGame::set_CurrentTimeServerTimeZoneZero(currentTime);
}

void TimeManager::OnDestroy() { request_.Cancel(); }

void TimeManager::OnApplicationQuit() { request_.Cancel(); }
