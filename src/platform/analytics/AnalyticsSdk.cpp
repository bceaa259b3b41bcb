/*
 * Checks events and user properties and appends the accepted ones to the sink, which is opened
 * with a fresh session id. Dependency checks are separate: each runs on its own thread, waits out
 * the configured delay and then calls back. checkMutex_ guards the options, the stop flag and the
 * thread list shared by those threads, the setters and the destructor. The destructor signals the
 * stop and joins every thread before the members are destroyed, so a running check can still use
 * them.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cctype>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsRules.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vel {
namespace {

// Holds both spellings of a status: `name` is what DependencyStatusName returns, `setting` is the
// lower-case form ParseDependencyStatus compares with.
struct StatusName {
    DependencyStatus status;
    std::string_view name;
    std::string_view setting;
};
constexpr std::array<StatusName, 4> kStatusNames{{
    {DependencyStatus::Available, "Available", "available"},
    {DependencyStatus::Unavailable, "Unavailable", "unavailable"},
    {DependencyStatus::UpdateRequired, "UpdateRequired", "update_required"},
    {DependencyStatus::Error, "Error", "error"},
}};

// 128 random bits as hex: unique per start without any shared counter.
std::string NewSessionId() {
    std::random_device device;
    std::string id;
    // Zero padding keeps each draw at eight digits: 0x1a2b becomes "00001a2b". Without it ids
    // would vary in length.
    for (int i = 0; i < 4; ++i) id += fmt::format("{:08x}", device());
    return id;
}

AnalyticsOptions Sanitized(AnalyticsOptions options) {
    // The isfinite test is needed for NaN, which would pass the "< 0" comparison and reach the
    // timed wait.
    if (!std::isfinite(options.dependencyDelaySeconds) || options.dependencyDelaySeconds < 0) {
        Log::Errorf("analytics: analyticsDependencyDelay must be a number of seconds >= 0, not {}; using 0",
                    options.dependencyDelaySeconds);
        options.dependencyDelaySeconds = 0;
    }
    return options;
}

void JsonValue(nlohmann::ordered_json& object, const AnalyticsParameter& p) {
    // Assigning the held type itself keeps its kind in the JSON: the integer 3 is written as 3 and
    // the double 3.0 as 3.0, so a reader can tell them apart.
    std::visit([&](const auto& v) { object[p.name] = v; }, p.value);
}

// The engine's SDK, destroyed with the engine.
struct AnalyticsSdkSlot {
    AnalyticsSdk sdk{Engine::Current().dataDir()};
};

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    for (const auto& entry : kStatusNames)
        if (entry.status == status) return entry.name;
    return "Unknown";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view text) {
    std::string lower(text);
    // Taking the character as unsigned char matters, as std::tolower is undefined for negative
    // values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& entry : kStatusNames)
        if (entry.setting == lower) return entry.status;
    return std::nullopt;
}

AnalyticsSdk::AnalyticsSdk(const std::filesystem::path& dataFolder, AnalyticsOptions options)
    : sink_(std::make_unique<AnalyticsSink>(AnalyticsFilePath(dataFolder), NewSessionId())),
      options_(Sanitized(options)) {}

// The flag is set under the lock so that a check can't miss it between testing it and going to
// sleep. Joining happens after the lock is released, because a waking check must take the mutex
// again to leave its wait; joining while holding it would deadlock. A callback that has already
// begun is waited for until it returns.
AnalyticsSdk::~AnalyticsSdk() {
    std::vector<std::thread> checks;
    {
        std::lock_guard lock(checkMutex_);
        stopping_ = true;
        checks.swap(checks_);
    }
    stopSignal_.notify_all();
    for (auto& check : checks) check.join();
}

AnalyticsSdk& AnalyticsSdk::Current() { return Engine::Current().Static<AnalyticsSdkSlot>().sdk; }

void AnalyticsSdk::SetOptions(AnalyticsOptions options) {
    options = Sanitized(options);
    std::lock_guard lock(checkMutex_);
    options_ = options;
}

AnalyticsOptions AnalyticsSdk::Options() const {
    std::lock_guard lock(checkMutex_);
    return options_;
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(DependencyCallback done) {
    std::lock_guard lock(checkMutex_);
    // Starting a thread now would add it to a list the destructor has already swapped out, and
    // nothing would join it.
    if (stopping_) return;  // only a callback running during shutdown can get here
    // The thread gets its own copy of the options, so a later SetOptions doesn't change a check
    // already started. Its handle stays in checks_ after it finishes, for the destructor to join.
    checks_.emplace_back(&AnalyticsSdk::RunCheck, this, options_, std::move(done));
}

void AnalyticsSdk::RunCheck(AnalyticsOptions options, DependencyCallback done) {
    {
        std::unique_lock lock(checkMutex_);
        auto delay = std::chrono::duration<double>(options.dependencyDelaySeconds);
        // Returns true when stopping, which ends the check without a callback, and false when the
        // delay has run out. The predicate also covers spurious wake-ups and a stop signalled
        // before the wait began.
        if (stopSignal_.wait_for(lock, delay, [this] { return stopping_; })) return;
    }
    // The lock's scope has ended by here, so the callback may call SetOptions or start another
    // check without deadlocking on checkMutex_.
    if (done) Engine::Guard("analytics dependency check callback", [&] { done(options.dependencyStatus); });
}

void AnalyticsSdk::LogEvent(std::string_view name) { LogEvent(name, {}); }

void AnalyticsSdk::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    // Tested before validation, so disabled collection produces no error lines either.
    if (!enabled_) return;
    if (auto why = CheckAnalyticsName(name, AnalyticsLimits::kEventName); !why.empty()) {
        Log::Errorf("analytics: event \"{}\" dropped: {}", name, why);
        return;
    }
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        // The tests run in order and the first reason found is the one logged. A repeated name is
        // therefore reported as a repeat even when the event is full.
        std::string why = CheckAnalyticsName(p.name, AnalyticsLimits::kParameterName);
        if (why.empty()) why = CheckAnalyticsValue(p.value);
        if (why.empty() && object.contains(p.name)) why = "the event already has a parameter of that name";
        // Only accepted parameters count towards the limit. Of 30 valid parameters with distinct
        // names the first 25 are kept and the other 5 are each logged as dropped.
        if (why.empty() && object.size() == AnalyticsLimits::kParameters)
            why = fmt::format("the event already has {} parameters", AnalyticsLimits::kParameters);
        if (!why.empty()) {
            Log::Errorf("analytics: parameter \"{}\" ({}) of event \"{}\" dropped: {}", p.name, AnalyticsKindName(p.value),
                        name, why);
            continue;
        }
        JsonValue(object, p);
    }
    if (observer_) observer_(name);
    // An event that lost all its parameters is still stored, with "{}". The earlier UTF-8 check
    // matters here as well, because dump() throws on malformed text.
    sink_->AppendEvent(name, object.dump());
}

// Either part failing drops the whole property. An empty value passes, since the text rule sets no
// minimum length.
void AnalyticsSdk::SetUserProperty(std::string_view name, std::string_view value) {
    if (!enabled_) return;
    std::string why = CheckAnalyticsName(name, AnalyticsLimits::kPropertyName);
    if (why.empty()) why = CheckAnalyticsText(value, AnalyticsLimits::kPropertyValue);
    if (!why.empty()) {
        Log::Errorf("analytics: user property \"{}\" dropped: {}", name, why);
        return;
    }
    sink_->AppendUserProperty(name, value);
}

void AnalyticsSdk::SetUserId(std::string_view userId) {
    if (!enabled_) return;
    if (auto why = CheckAnalyticsText(userId, AnalyticsLimits::kUserId); !why.empty()) {
        Log::Errorf("analytics: user id dropped: {}", why);
        return;
    }
    // The fixed name needs no check. Going straight to the sink also allows the longer user id
    // limit, where SetUserProperty would apply the one for property values.
    sink_->AppendUserProperty("user_id", userId);
}

void AnalyticsSdk::SetCurrentScreen(std::string_view screenName, std::string_view screenClass) {
    // The names travel as ordinary text parameters: one that is over 100 code points is dropped
    // while the event itself is still logged.
    LogEvent("screen_view", {{"screen_name", std::string(screenName)}, {"screen_class", std::string(screenClass)}});
}

void AnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) { enabled_ = enabled; }

const std::string& AnalyticsSdk::SessionId() const { return sink_->SessionId(); }

const std::filesystem::path& AnalyticsSdk::FilePath() const { return sink_->Path(); }

}  // namespace vel
