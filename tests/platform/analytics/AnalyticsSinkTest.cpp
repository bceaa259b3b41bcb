/*
 * Checks that what the SDK is told arrives in the SQLite file unchanged: names, order, and the
 * kind as well as the value of each parameter. Calls go in through the fixture's SDK and rows come
 * back through a reader opened after the write, as typed rows and in one test also as raw SQL
 * cells. Further tests switch collection off and on and log from several threads at once. Row ids
 * grow in the order of writing, and the order checks rest on that.
 */
#include <cstdint>
#include <fstream>
#include <limits>
#include <set>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsSink.h"
#include "AnalyticsTestSupport.h"

using namespace vel;
using vel::test::AnalyticsTest;

namespace {

// std::get throws if the cell is not text, so a cell of the wrong kind fails the test instead of
// being converted.
std::string CellText(const AnalyticsCell& cell) { return std::get<std::string>(cell); }

}  // namespace

TEST_F(AnalyticsTest, EventsLandInOrderWithEveryParameterKindKept) {
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    const std::int64_t small = std::numeric_limits<std::int64_t>::min();
    // Several sets aim at what a trip through JSON could lose. The largest 64-bit integer would
    // turn from 9223372036854775807 into 9223372036854775808 if it passed through a double, and
    // 2.0 could come back as the integer 2. level_start occurs twice so that the filter by name
    // has two rows to find.
    const std::vector<std::pair<std::string, std::vector<AnalyticsParameter>>> logged = {
        {"level_start", {{"level_id", "05"}, {"coins", 50}, {"ratio", 0.5}}},
        {"button_click_gameplay_hint_button", {}},
        {"limits", {{"big", big}, {"small", small}, {"whole_double", 2.0}, {"negative", -0.25}, {"zero", 0}}},
        {"texts", {{"empty", ""}, {"quoted", "say \"hi\"\n\\"}, {"sql", "'); DROP TABLE events; --"},
                   {"unicode", "Привет 世界 \xF0\x9F\x8E\xAE"}}},
        {"ad_impression", {{"ad_platform", "velmora_mediation"}, {"ad_source", "Network \"A\""},
                           {"ad_unit_name", "inter_1"}, {"ad_format", "INTERSTITIAL"}, {"currency", "USD"},
                           {"value", 0.0125}}},
        {"level_start", {{"level_id", "06"}, {"coins", 100}, {"ratio", 1.5}}},
    };
    for (const auto& [name, parameters] : logged) sdk().LogEvent(name, parameters);
    sdk().LogEvent("no_parameters");

    auto events = Events();
    ASSERT_EQ(events.size(), logged.size() + 1);
    for (std::size_t i = 0; i < logged.size(); ++i) {
        SCOPED_TRACE(logged[i].first);
        EXPECT_EQ(events[i].name, logged[i].first);
        EXPECT_EQ(events[i].parameters, logged[i].second);  // names, order, kinds and values
        EXPECT_EQ(events[i].sessionId, sdk().SessionId());
        if (i > 0) {
            EXPECT_GT(events[i].id, events[i - 1].id);
        }
    }
    EXPECT_TRUE(events.back().parameters.empty());
    EXPECT_EQ(Errors(), 0u);

    auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(std::get<std::string>(*starts[1].Parameter("level_id")), "06");
    EXPECT_EQ(starts[0].Parameter("missing"), nullptr);

    // What a developer sees with sqlite3: the JSON text and the kinds SQLite itself reads from it.
    auto reader = Reader();
    auto raw = reader.Query(
        "SELECT parameters, json_type(parameters, '$.level_id'), json_type(parameters, '$.coins'),"
        " json_type(parameters, '$.ratio'), time_utc FROM events WHERE session_id = ?1 AND name = 'level_start'"
        " ORDER BY id",
        {sdk().SessionId()});
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(CellText(raw[0][0]), R"({"level_id":"05","coins":50,"ratio":0.5})");
    EXPECT_EQ(CellText(raw[0][1]), "text");
    EXPECT_EQ(CellText(raw[0][2]), "integer");
    EXPECT_EQ(CellText(raw[0][3]), "real");
    EXPECT_THAT(CellText(raw[0][4]), ::testing::MatchesRegex(R"(20[0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9][0-9][0-9]Z)"));
    // The whole double must be written with its fraction: SQLite reads 2 as an integer and 2.0 as
    // a real.
    auto kinds = reader.Query(
        "SELECT json_type(parameters, '$.whole_double'), json_extract(parameters, '$.big') FROM events"
        " WHERE name = 'limits'");
    EXPECT_EQ(CellText(kinds[0][0]), "real");
    EXPECT_EQ(std::get<std::int64_t>(kinds[0][1]), big);
    // The hostile text was bound, not spliced: the table is whole and the text is verbatim.
    auto sql = reader.Query("SELECT json_extract(parameters, '$.sql') FROM events WHERE name = 'texts'");
    EXPECT_EQ(CellText(sql[0][0]), "'); DROP TABLE events; --");
}

TEST_F(AnalyticsTest, UserPropertiesLandInOrderAndCanBeFiltered) {
    sdk().SetUserProperty("test_segment", "1001");
    sdk().SetUserProperty("best_level", "03");
    // A repeated property adds a row and does not replace the earlier one, so the file keeps the
    // history: 03, then 04.
    sdk().SetUserProperty("best_level", "04");
    sdk().SetUserProperty("coin", "");
    sdk().SetUserId("player-42");

    auto all = Properties();
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& row : all) seen.emplace_back(row.name, row.value);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{
                        {"test_segment", "1001"}, {"best_level", "03"}, {"best_level", "04"}, {"coin", ""},
                        {"user_id", "player-42"}}));
    auto best = Properties("best_level");
    ASSERT_EQ(best.size(), 2u);
    EXPECT_EQ(best[1].value, "04");
    EXPECT_LT(best[0].id, best[1].id);

    // Properties and events are kept apart.
    EXPECT_TRUE(Events().empty());
}

TEST_F(AnalyticsTest, CurrentScreenIsAScreenViewAndDisabledCollectionStoresNothing) {
    sdk().SetCurrentScreen("Home", "SceneLoadData");
    // Calls made while collection is off are lost for good, not held back: after it is on again
    // only back_on appears, and the property never does.
    sdk().SetAnalyticsCollectionEnabled(false);
    sdk().LogEvent("while_off", {{"a", 1}});
    sdk().SetUserProperty("while_off", "x");
    sdk().SetAnalyticsCollectionEnabled(true);
    sdk().LogEvent("back_on");

    auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "screen_view");
    EXPECT_EQ(events[0].parameters, (std::vector<AnalyticsParameter>{{"screen_name", "Home"},
                                                                     {"screen_class", "SceneLoadData"}}));
    EXPECT_EQ(events[1].name, "back_on");
    EXPECT_TRUE(Properties().empty());
}

TEST_F(AnalyticsTest, ConcurrentLoggingFromFourThreadsLosesNothing) {
    constexpr int kThreads = 4;
    constexpr int kEach = 400;
    sdk();  // opened before the threads share it
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value since the loop changes it. The threads use sdk_ directly, as
        // sdk() creates the object on first use without a lock.
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i) {
                sdk_->LogEvent("burst", {{"thread", t}, {"index", i}});
                if (i % 40 == 0) sdk_->SetUserProperty("thread_" + std::to_string(t), std::to_string(i));
            }
        });
    }
    for (auto& thread : threads) thread.join();

    auto events = Events("burst");
    ASSERT_EQ(events.size(), static_cast<std::size_t>(kThreads * kEach));
    // next holds the index expected from each thread. Rows of different threads may mix freely,
    // but each thread's own must run 0, 1, 2 and so on: after thread 2 has shown 0 and 1, its next
    // row must be 2, whatever others wrote in between, so a lost, doubled or swapped row fails at
    // once.
    std::vector<std::int64_t> next(kThreads, 0);
    for (const auto& e : events) {
        auto t = std::get<std::int64_t>(*e.Parameter("thread"));
        auto i = std::get<std::int64_t>(*e.Parameter("index"));
        ASSERT_EQ(i, next[static_cast<std::size_t>(t)]) << "thread " << t << " out of order or lost";
        ++next[static_cast<std::size_t>(t)];
    }
    // i is a multiple of 40 ten times in 400 rounds, from 0 to 360, so four threads write 40
    // properties.
    EXPECT_EQ(Properties().size(), static_cast<std::size_t>(kThreads * kEach / 40));
    EXPECT_EQ(Errors(), 0u);
}
