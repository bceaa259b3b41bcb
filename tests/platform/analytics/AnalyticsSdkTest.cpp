/*
 * Checks the analytics SDK from outside: what it refuses, how it answers the dependency check, how
 * starts become sessions, and what happens when its file cannot be opened or read. Stored data is
 * read back by a separate reader on the same SQLite file, so what counts is what reached the file.
 * Refusals are checked through the captured log, whose counts add up over a whole test. Tests that
 * need their own options, several starts or a damaged file build their own folder instead of
 * taking the shared fixture.
 */
#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <limits>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

#include "platform/analytics/AnalyticsSink.h"
#include "platform/core/Engine.h"
#include "AnalyticsTestSupport.h"

using namespace vel;
using vel::test::AnalyticsTest;
using vel::test::TempFolder;

TEST_F(AnalyticsTest, InvalidNamesAndValuesAreRefusedWithAnErrorLine) {
    const std::string name40(40, 'a'), name41(41, 'a');
    // Event names: a refused one drops the whole event.
    struct EventCase { std::string name; bool stored; };
    // Names of 40 characters pass and 41 fail. The others show the shape: a letter first, then
    // ASCII letters, digits and underscores, so a leading digit or underscore, a hyphen, a space
    // and an accented letter are refused.
    const std::vector<EventCase> events = {
        {"level_start", true}, {"a", true}, {name40, true}, {"Level2_Done", true},
        {"", false}, {name41, false}, {"1level", false}, {"_level", false}, {"level-start", false},
        {"level start", false}, {"niveau_\xC3\xA9", false},
    };
    for (const auto& c : events) {
        SCOPED_TRACE(c.name);
        std::size_t before = Events().size();
        std::size_t errorsBefore = Errors();
        sdk().LogEvent(c.name, {{"x", 1}});
        EXPECT_EQ(Events().size(), before + (c.stored ? 1 : 0));
        EXPECT_EQ(Errors(), errorsBefore + (c.stored ? 0 : 1));
        if (!c.stored) {
            EXPECT_EQ(Errors("event \"" + c.name + "\" dropped"), 1u);
        }
    }

    // Parameters: a refused one is dropped, the rest of the event is kept.
    const std::string text100(100, 'x'), text101(101, 'x');
    // Each of these letters takes two bytes in UTF-8, so the text is 200 bytes but 100 characters.
    // It has to be kept, which shows that the limit counts characters and not bytes.
    const std::string cyrillic100 = [] { std::string s; for (int i = 0; i < 100; ++i) s += "\xD0\x96"; return s; }();
    // Twelve parameters go in and three survive. The second ok_text is refused because the name is
    // already taken, so the first value stands, and last comes after all the refused ones to show
    // that a refusal does not end the scan.
    sdk().LogEvent("checked", {
        {"ok_text", text100}, {"ok_wide", cyrillic100}, {name41, 1}, {"9lives", 1}, {"", 1},
        {"too_long", text101}, {"bad_utf8", "\xC3\x28"}, {"overlong", "\xC0\xAF"}, {"not_a_number", std::nan("")},
        {"infinite", std::numeric_limits<double>::infinity()}, {"ok_text", "again"}, {"last", 7},
    });
    auto checked = Events("checked");
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0].parameters, (std::vector<AnalyticsParameter>{
                                         {"ok_text", text100}, {"ok_wide", cyrillic100}, {"last", 7}}));
    for (const char* dropped : {"9lives", "too_long", "bad_utf8", "overlong", "not_a_number", "infinite", "ok_text"}) {
        EXPECT_EQ(Errors(std::string("parameter \"") + dropped + "\""), 1u) << dropped;
    }
    EXPECT_EQ(Errors("parameter \"" + name41 + "\""), 1u);
    EXPECT_EQ(Errors("parameter \"\""), 1u);

    // At most 25 parameters.
    std::vector<AnalyticsParameter> many;
    for (int i = 0; i < 26; ++i) many.emplace_back("p" + std::to_string(i), i);
    sdk().LogEvent("many", many);
    EXPECT_EQ(Events("many")[0].parameters.size(), 25u);
    EXPECT_EQ(Errors("parameter \"p25\" (integer) of event \"many\" dropped"), 1u);

    // User properties: name up to 24, value up to 36.
    struct PropertyCase { std::string name, value; bool stored; };
    // Both limits are tried at the edge: 24 against 25 for the name and 36 against 37 for the
    // value. An empty value is allowed where an empty name is not.
    const std::vector<PropertyCase> properties = {
        {std::string(24, 'p'), std::string(36, 'v'), true}, {"best_level", "", true},
        {std::string(25, 'p'), "1", false}, {"best_level", std::string(37, 'v'), false},
        {"", "1", false}, {"best-level", "1", false}, {"best_level", "\xFF", false},
    };
    for (const auto& c : properties) {
        SCOPED_TRACE(c.name + " = " + c.value);
        std::size_t before = Properties().size();
        // best_level is refused twice, so an absolute count would not do: the value of 37
        // characters takes its error count from 0 to 1, the invalid UTF-8 from 1 to 2.
        std::size_t errorsBefore = Errors("user property \"" + c.name + "\" dropped");
        sdk().SetUserProperty(c.name, c.value);
        EXPECT_EQ(Properties().size(), before + (c.stored ? 1 : 0));
        EXPECT_EQ(Errors("user property \"" + c.name + "\" dropped"), errorsBefore + (c.stored ? 0 : 1));
    }
    // The user id is stored as a user property named user_id, so a refused id shows as the lack of
    // such a row.
    sdk().SetUserId(std::string(257, 'u'));
    EXPECT_EQ(Errors("user id dropped"), 1u);
    EXPECT_TRUE(Properties("user_id").empty());
}

TEST_F(AnalyticsTest, DependencyCheckAnswersOnAWorkerThreadAfterTheDelay) {
    struct Case { double delay; DependencyStatus status; };
    const std::vector<Case> cases = {
        {0.0, DependencyStatus::Available},
        {0.15, DependencyStatus::Unavailable},
        {0.05, DependencyStatus::UpdateRequired},
        {0.1, DependencyStatus::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DependencyStatusName(c.status));
        sdk().SetOptions({c.delay, c.status});
        std::promise<std::pair<DependencyStatus, std::thread::id>> answer;
        auto start = std::chrono::steady_clock::now();
        sdk().CheckAndFixDependenciesAsync(
            [&answer](DependencyStatus status) { answer.set_value({status, std::this_thread::get_id()}); });
        auto future = answer.get_future();
        ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
        auto [status, thread] = future.get();
        EXPECT_EQ(status, c.status);
        EXPECT_NE(thread, std::this_thread::get_id());
        // Just the lower bound is tested, since a busy machine may add time but the answer must
        // not come early.
        EXPECT_GE(waited.count(), c.delay);
    }
}

TEST_F(AnalyticsTest, APendingCheckIsDroppedWhenTheSdkCloses) {
    sdk().SetOptions({30.0, DependencyStatus::Available});
    // Atomic because the callback, if it came, would run on the worker thread.
    std::atomic<bool> called{false};
    sdk().CheckAndFixDependenciesAsync([&called](DependencyStatus) { called = true; });
    sdk_.reset();  // must not wait the 30 seconds, nor call back into a closed SDK
    EXPECT_FALSE(called);
}

TEST(AnalyticsOptions, StatusSettingsAndBadDelays) {
    struct Case { const char* text; std::optional<DependencyStatus> status; };
    // Case does not matter in the setting text. An unknown word, a number or an empty text gives
    // no status at all, so a bad setting can be told from a real one.
    const std::vector<Case> cases = {
        {"available", DependencyStatus::Available}, {"Unavailable", DependencyStatus::Unavailable},
        {"update_required", DependencyStatus::UpdateRequired}, {"ERROR", DependencyStatus::Error},
        {"", std::nullopt}, {"ready", std::nullopt}, {"0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDependencyStatus(c.text), c.status) << c.text;
    EXPECT_EQ(DependencyStatusName(DependencyStatus::Available), "Available");
    EXPECT_EQ(DependencyStatusName(DependencyStatus::UpdateRequired), "UpdateRequired");

    TempFolder folder;
    ScopedLogCapture log;
    // The capture must already be in place here, since the constructor itself reports the bad
    // delay. A negative delay becomes 0 while the status given along with it is kept.
    AnalyticsSdk sdk(folder.path(), {-1.0, DependencyStatus::Error});
    EXPECT_EQ(log.Count(LogLevel::Error, "analyticsDependencyDelay"), 1u);
    EXPECT_EQ(sdk.Options().dependencyDelaySeconds, 0.0);
    EXPECT_EQ(sdk.Options().dependencyStatus, DependencyStatus::Error);
    // NaN is neither below nor above 0, so a plain comparison with 0 would let it through; it too
    // must be reported and become 0.
    sdk.SetOptions({std::nan(""), DependencyStatus::Available});
    EXPECT_EQ(log.Count(LogLevel::Error, "analyticsDependencyDelay"), 2u);
    EXPECT_EQ(sdk.Options().dependencyDelaySeconds, 0.0);
}

TEST(AnalyticsSessions, EachStartIsItsOwnSessionInTheSameFile) {
    TempFolder folder;
    std::string first, second;
    {
        // The inner scope closes this SDK before the next one opens the file, as quitting and
        // starting the game again would.
        AnalyticsSdk sdk(folder.path());
        first = sdk.SessionId();
        sdk.LogEvent("level_start", {{"level_id", "01"}});
        sdk.SetUserProperty("game_count", "01");
    }
    {
        AnalyticsSdk sdk(folder.path());
        second = sdk.SessionId();
        sdk.LogEvent("level_start", {{"level_id", "02"}});
        sdk.LogEvent("level_end");
    }
    ASSERT_NE(first, second);
    EXPECT_FALSE(first.empty());
    AnalyticsLog reader(AnalyticsFilePath(folder.path()));
    EXPECT_EQ(reader.Sessions(), (std::vector<std::string>{first, second}));
    auto one = reader.Events(first);
    auto two = reader.Events(second);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(std::get<std::string>(*one[0].Parameter("level_id")), "01");
    EXPECT_EQ(std::get<std::string>(*two[0].Parameter("level_id")), "02");
    EXPECT_EQ(reader.UserProperties(first).size(), 1u);
    EXPECT_TRUE(reader.UserProperties(second).empty());
    EXPECT_TRUE(reader.Events("no-such-session").empty());
}

TEST(AnalyticsSessions, TheEngineOpensOneSdkPerStartOnItsDataFolder) {
    TempFolder folder;
    EngineOptions options;
    options.dataDir = folder.path();
    std::string first;
    {
        Engine engine(options);
        AnalyticsSdk& sdk = AnalyticsSdk::Current();
        EXPECT_EQ(&sdk, &AnalyticsSdk::Current());
        EXPECT_EQ(sdk.FilePath(), folder / "analytics.sqlite");
        first = sdk.SessionId();

        // The game's way: hand the worker's answer to the main thread, then log from there.
        sdk.SetOptions({0.01, DependencyStatus::Available});
        bool ready = false;
        // This outer lambda runs on the worker, so it only posts. Both ready and the SDK are
        // touched in the posted one, on the main thread, which is why ready needs no atomic.
        sdk.CheckAndFixDependenciesAsync([&engine, &ready](DependencyStatus status) {
            engine.Post([&ready, status] {
                ready = status == DependencyStatus::Available;
                AnalyticsSdk::Current().LogEvent("ready");
            });
        });
        ASSERT_TRUE(test::RunUntilReal(engine, [&] { return ready; }));
    }
    Engine engine(options);
    EXPECT_NE(AnalyticsSdk::Current().SessionId(), first);
    AnalyticsLog reader(AnalyticsFilePath(folder.path()));
    EXPECT_EQ(reader.Events(first).size(), 1u);
}

TEST(AnalyticsFailures, AnUnopenableFileIsLoggedOnceAndTheGameRunsOn) {
    TempFolder folder;
    // A regular file stands where the folder should be, so nothing can be created beneath it.
    std::ofstream(folder / "blocker") << "a file where the data folder should be";
    ScopedLogCapture log;
    AnalyticsSdk sdk(folder / "blocker");
    EXPECT_EQ(log.Count(LogLevel::Error, (folder / "blocker" / "analytics.sqlite").string()), 1u);
    sdk.LogEvent("level_start", {{"level_id", "01"}});
    sdk.SetUserProperty("coin", "50");
    // Still 1 after two more calls: the SDK reports the failure when it opens and then drops data
    // in silence, while the reader on the next line throws.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_THROW(AnalyticsLog(folder / "blocker" / "analytics.sqlite"), std::runtime_error);
}

TEST(AnalyticsFailures, TheReaderNamesTheFileAndRowOfDamagedParameters) {
    TempFolder folder;
    std::string session;
    {
        // Written through the sink directly, which stores the parameter text as given, so that
        // rows can hold what the SDK would not write: text that is no JSON, an array, and an
        // object inside an object.
        AnalyticsSink sink(AnalyticsFilePath(folder.path()), "s1");
        sink.AppendEvent("fine", R"({"a":1})");
        sink.AppendEvent("broken", "{not json");
        sink.AppendEvent("array", "[1,2]");
        sink.AppendEvent("nested", R"({"a":{"b":1}})");
    }
    AnalyticsLog reader(AnalyticsFilePath(folder.path()));
    // The filter by name keeps the damaged rows out, so a sound row can still be read from the
    // same session.
    EXPECT_EQ(reader.Events("s1", "fine").size(), 1u);
    for (const char* name : {"broken", "array", "nested"}) {
        try {
            reader.Events("s1", name);
            ADD_FAILURE() << name << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("analytics.sqlite: events row"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(reader.Query("DELETE FROM events"), std::runtime_error);  // the reader never writes
}
