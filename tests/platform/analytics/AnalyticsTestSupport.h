/*
 * Tests reach the SDK through an accessor that opens it on first use, and each read of rows goes
 * through a newly opened reader.
 */
#pragma once
// An SDK on a fresh data folder, with the log captured and a reader of the session.
#include <memory>

#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/core/Log.h"
#include "platform/prefs/TempFolder.h"

namespace vel::test {

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsSdk& sdk() {
        if (!sdk_) sdk_ = std::make_unique<AnalyticsSdk>(folder_.path());
        return *sdk_;
    }
    AnalyticsLog Reader() { return AnalyticsLog(sdk().FilePath()); }
    std::vector<AnalyticsEventRow> Events(std::string_view name = {}) { return Reader().Events(sdk().SessionId(), name); }
    std::vector<AnalyticsPropertyRow> Properties(std::string_view name = {}) {
        return Reader().UserProperties(sdk().SessionId(), name);
    }
    std::size_t Errors(std::string_view needle = {}) const { return log_.Count(LogLevel::Error, needle); }

    // Members are destroyed in reverse order: the SDK closes first, while the log is still
    // captured, and the folder goes last.
    TempFolder folder_;
    ScopedLogCapture log_;
    std::unique_ptr<AnalyticsSdk> sdk_;
};

}  // namespace vel::test
