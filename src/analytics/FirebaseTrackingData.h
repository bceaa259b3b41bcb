#pragma once
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsParameter.h"

/// One event held until the analytics SDK is ready.
struct FirebaseTrackingData {
    std::string eventName;
    std::vector<vel::AnalyticsParameter> args;

    /// Hands the event to the SDK as it is, with no readiness test.
    void LogEvent() const;
};
