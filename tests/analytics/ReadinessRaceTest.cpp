// The dependency check completes on the SDK's worker thread while the game logs from the main
// thread: every event must reach the sink exactly once and in the order it was logged.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>
#include <string>

#include "analytics/BaseTracking.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "TrackingTestSupport.h"

using namespace tracking_test;

TEST(ReadinessRace, EveryEventOnceAndInOrder) {
    vel::ScopedLogCapture log;
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        vel::Engine engine;
        double delay = std::uniform_int_distribution<int>(0, 3000)(random) / 1e6;  // up to 3 ms
        BaseTracking& tracking = StartTracking("Available", delay);
        int logged = 0;
        int afterReady = 0;
        // Log several events per frame, across the moment the check's outcome is handed over.
        while (afterReady < 20 && logged < 200000) {
            for (int k = 0; k < 3; ++k) tracking.firebase()->EventCompleteLevel(logged++);
            engine.Tick();
            // Frames take time on a device too; it also keeps the cache far below its bound.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (tracking.IsReady()) ++afterReady;
        }
        ASSERT_TRUE(tracking.IsReady()) << "round " << round;
        auto names = EventNames();
        ASSERT_EQ(static_cast<int>(names.size()), logged) << "round " << round;
        for (int i = 0; i < logged; ++i) ASSERT_EQ(names[static_cast<std::size_t>(i)], "complete_lv_" + std::to_string(i)) << "round " << round;
    }
    EXPECT_EQ(log.Count(vel::LogLevel::Error), 0u);
}
