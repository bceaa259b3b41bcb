/*
 * Checks that a full log ring drops its oldest lines and counts only those it still holds, and
 * that no line is lost when several threads log at once.
 */
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

using namespace vel;

TEST(Log, RingKeepsLastLinesAndCountsByLevel) {
    LogRing ring(3);
    for (int i = 0; i < 5; ++i) ring.Write({i % 2 ? LogLevel::Error : LogLevel::Info, "line " + std::to_string(i)});
    auto lines = ring.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.front().text, "line 2");
    EXPECT_EQ(ring.Count(LogLevel::Error), 1u);
    EXPECT_EQ(ring.Count("line"), 3u);
}

TEST(Log, AcceptsLinesFromManyThreads) {
    ScopedLogCapture capture;
    Log::SetStderrEnabled(false);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] { for (int i = 0; i < 500; ++i) Log::Info("from a worker"); });
    for (auto& t : threads) t.join();
    Log::SetStderrEnabled(true);
    EXPECT_EQ(capture.Count("from a worker"), 2000u);
}
