#pragma once
// The analytics SDK the game reports to: an asynchronous dependency check, events with text,
// integer and double parameters, user properties. Rows land in the local sink (AnalyticsSink.h)
// of the data folder; names and values are checked by the rules of AnalyticsRules.h.
//
// Settings (read by the start-up code and handed over as AnalyticsOptions):
//   "analyticsDependencyDelay"   seconds the dependency check takes (number >= 0)
//   "analyticsDependencyStatus"  its outcome: "available", "unavailable", "update_required" or
//                                "error" (ParseDependencyStatus)
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/analytics/AnalyticsParameter.h"

namespace vel {

class AnalyticsSink;

/// Outcome of the dependency check; Available (0) is the only success.
enum class DependencyStatus { Available = 0, Unavailable, UpdateRequired, Error };

/// "Available", "Unavailable", "UpdateRequired" or "Error": the name the game logs.
std::string_view DependencyStatusName(DependencyStatus status);
/// The setting's text ("available", "unavailable", "update_required", "error"; any case).
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view text);

struct AnalyticsOptions {
    double dependencyDelaySeconds = 0.25;                        ///< "analyticsDependencyDelay"
    DependencyStatus dependencyStatus = DependencyStatus::Available;  ///< "analyticsDependencyStatus"
};

/// Every method may be called from any thread.
class AnalyticsSdk {
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    /// Opens `<dataFolder>/analytics.sqlite` and starts a new session with a random id.
    explicit AnalyticsSdk(const std::filesystem::path& dataFolder, AnalyticsOptions options = {});
    /// Waits for checks in progress to stop; their callbacks are then not called.
    ~AnalyticsSdk();
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    /// The current engine's SDK, opened on its data folder at first use (one session per engine).
    static AnalyticsSdk& Current();

    /// Applies to checks started afterwards. A negative or non-finite delay is logged and taken as 0.
    void SetOptions(AnalyticsOptions options);
    AnalyticsOptions Options() const;

    /// Completes after the configured delay with the configured status. `done` runs ON A WORKER
    /// THREAD, as with a device SDK: the caller hands the result to the main thread itself.
    void CheckAndFixDependenciesAsync(DependencyCallback done);

    void LogEvent(std::string_view name);
    /// An invalid event name drops the event; an invalid or repeated parameter drops only that
    /// parameter (the first of a repeated name is kept); each is logged as an error.
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);
    /// Test hook: called with each event's name as it is sent, before it is stored.
    void SetEventObserver(std::function<void(std::string_view name)> observer) { observer_ = std::move(observer); }
    void SetUserProperty(std::string_view name, std::string_view value);
    /// Stored as the user property "user_id" (up to 256 characters).
    void SetUserId(std::string_view userId);
    /// Stored as the event "screen_view" with "screen_name" and "screen_class".
    void SetCurrentScreen(std::string_view screenName, std::string_view screenClass);
    /// While disabled, events and properties are dropped without a word (the player's choice).
    void SetAnalyticsCollectionEnabled(bool enabled);

    const std::string& SessionId() const;
    const std::filesystem::path& FilePath() const;

private:
    void RunCheck(AnalyticsOptions options, DependencyCallback done);

    std::unique_ptr<AnalyticsSink> sink_;
    std::function<void(std::string_view)> observer_;
    std::atomic<bool> enabled_{true};

    mutable std::mutex checkMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    AnalyticsOptions options_;
    std::vector<std::thread> checks_;
};

}  // namespace vel
