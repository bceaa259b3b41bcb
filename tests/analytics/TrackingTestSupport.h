#pragma once
// Helpers for tests that read what reached the analytics sink.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "analytics/BaseTracking.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/app/Settings.h"
#include "platform/core/Engine.h"

namespace tracking_test {

/// The tracking service with its dependency check set to finish at once with `status`.
inline BaseTracking& StartTracking(const std::string& status = "Available", double delay = 0.0) {
    vel::Settings::Current().Set("analyticsDependencyDelaySeconds", delay);
    vel::Settings::Current().Set("analyticsDependencyStatus", status);
    BaseTracking* tracking = BaseTracking::Instance();
    tracking->Init();
    return *tracking;
}

/// Ticks (sleeping a little between frames, the check runs on real time) until ready; false after 5 s.
inline bool WaitReady(vel::Engine& engine, BaseTracking& tracking) {
    for (int i = 0; i < 5000 && !tracking.IsReady(); ++i) {
        engine.Tick();
        if (!tracking.IsReady()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return tracking.IsReady();
}

inline std::vector<vel::AnalyticsEventRow> Events(std::string_view name = {}) {
    vel::AnalyticsSdk& sdk = vel::AnalyticsSdk::Current();
    return vel::AnalyticsLog(sdk.FilePath()).Events(sdk.SessionId(), name);
}

inline std::vector<vel::AnalyticsPropertyRow> Properties(std::string_view name = {}) {
    vel::AnalyticsSdk& sdk = vel::AnalyticsSdk::Current();
    return vel::AnalyticsLog(sdk.FilePath()).UserProperties(sdk.SessionId(), name);
}

inline std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& e : Events()) names.push_back(e.name);
    return names;
}

inline std::string Text(const vel::AnalyticsEventRow& row, std::string_view parameter) {
    const vel::AnalyticsValue* v = row.Parameter(parameter);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<missing>";
}

}  // namespace tracking_test
