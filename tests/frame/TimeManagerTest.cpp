/*
 * Checks how the server time is read from an HTTP Date header and published to the game clock. The
 * first test feeds strings straight to the parser; the rest run the fetch coroutine against
 * loopback servers set as the two time endpoints and count the requests that reach them. A fetch
 * calls back at most once, with true or false, and only a good date moves the clock in
 * UtilityGame. That clock is static and carries over from one case to the next, so the failure
 * checks compare it with a value read beforehand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "frame/TimeManager.h"
#include "frame/UtilityGame.h"
#include "platform/app/Settings.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace frame_test {
namespace {

using vel::test::LoopbackServer;
using vel::test::Reply;

constexpr const char* kGoodDate = "Sun, 06 Nov 1994 08:49:37 GMT";

TEST(HttpDateTest, OnlyTheExactEnglishFormWithAMatchingWeekdayIsATime) {
    struct Case {
        const char* text;
        const char* utc;  // the time read, or null for none
    };
    // Several rejected rows are valid in all respects but one. 31 April 2024 rolled over to 1 May
    // would be a Wednesday and so match its weekday; only a check of the month's length refuses
    // it. 1 January of year 0 is a Saturday in the extended Gregorian calendar, so its weekday is
    // right too and the year range has to refuse it.
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", "1994-11-06 08:49:37"},
        {"Sat, 26 Dec 2026 00:00:00 GMT", "2026-12-26 00:00:00"},
        {"Thu, 29 Feb 2024 23:59:59 GMT", "2024-02-29 23:59:59"},
        {"Mon, 01 Jan 0001 00:00:00 GMT", "0001-01-01 00:00:00"},
        {"Fri, 31 Dec 9999 23:59:59 GMT", "9999-12-31 23:59:59"},
        {"Mon, 06 Nov 1994 08:49:37 GMT", nullptr},   // the 6th was a Sunday
        {"sun, 06 Nov 1994 08:49:37 GMT", nullptr},   // names as written
        {"Sun, 06 nov 1994 08:49:37 GMT", nullptr},
        {"Sunday, 06-Nov-94 08:49:37 GMT", nullptr},  // the old RFC 850 form
        {"Sun Nov  6 08:49:37 1994", nullptr},        // asctime
        {"Sun, 6 Nov 1994 08:49:37 GMT", nullptr},
        {"Sun, 06 Nov 1994 08:49:37 UTC", nullptr},
        {"Sun, 06 Nov 1994 08:49:37 +0000", nullptr},
        {"Sun, 06 Nov 1994 08:49:37 GMT ", nullptr},
        {" Sun, 06 Nov 1994 08:49:37 GMT", nullptr},
        {"Sun, 06 Nov 1994 08:49:37 GMTGMTGMTGMTGMTGMTGMTGMTGMT", nullptr},
        {"Wed, 31 Apr 2024 10:00:00 GMT", nullptr},
        {"Thu, 29 Feb 2023 10:00:00 GMT", nullptr},
        {"Sun, 06 Nov 1994 24:00:00 GMT", nullptr},
        {"Sun, 06 Nov 1994 08:60:00 GMT", nullptr},
        {"Sun, 06 Nov 1994 08:49:60 GMT", nullptr},
        {"Sun, 00 Nov 1994 08:49:37 GMT", nullptr},
        {"Sat, 01 Jan 0000 00:00:00 GMT", nullptr},
        {"Sun, 06 Nov 1994 08:4a:37 GMT", nullptr},
        {"Sun, 06 Nov 1994 08:49:-7 GMT", nullptr},
        {"Sun, 06 Nov +994 08:49:37 GMT", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<DateTime> t = TimeManager::ParseHttpDate(c.text);
        if (!c.utc) {
            // The message is built only when the expectation fails, so `t` holds a value whenever
            // it is dereferenced.
            EXPECT_FALSE(t) << '"' << c.text << "\" read as " << t->ToString();
            continue;
        }
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->ToString(), c.utc) << c.text;
        EXPECT_EQ(t->Kind(), DateTimeKind::Utc);
    }
    std::string withNul(kGoodDate);
    // Replaces the space after "Sun," and keeps the string's full length of 29; code that stopped
    // at the NUL would see just those four characters.
    withNul[4] = '\0';
    EXPECT_FALSE(TimeManager::ParseHttpDate(withNul));
}

/// A time manager that does not fetch on its own, so that a test runs GetTime itself.
struct QuietTimeManager : TimeManager {
    void OnAwake() override {}
};

class TimeManagerTest : public vel::test::EngineTest {
protected:
    // Half a second keeps the silent server's case short, yet is longer than the 300 ms the slow
    // servers below take to answer.
    TimeManagerTest() { vel::Settings::Current().Set("httpTimeoutSeconds", 0.5); }
    static void Endpoints(const std::string& first, const std::string& second) {
        vel::Settings::Current().Set("timeEndpoints", nlohmann::json::array({first, second}));
    }
    /// Runs GetTime on a fresh quiet manager; the callback's value, or nothing when it never came.
    std::optional<bool> RunGetTime(QuietTimeManager*& manager) {
        manager = &engine().CreateObject("TimeManager").AddComponent<QuietTimeManager>();
        auto result = std::make_shared<std::optional<bool>>();
        int calls = 0;
        manager->StartCoroutine(manager->GetTime([result, &calls](bool ok) {
            *result = ok;
            ++calls;
        }));
        vel::test::RunUntilReal(engine(), [&] { return result->has_value(); }, 10);
        // The extra frames give a second callback time to show up in `calls`.
        engine().RunFrames(10);
        // Zero calls pass here; the empty result tells the caller about them.
        EXPECT_LE(calls, 1);
        return *result;
    }
};

TEST_F(TimeManagerTest, TheAnsweringEndpointsDateIsTheTimeAndEveryFailureLeavesTheClockAlone) {
    const std::string refused = "refused", silent = "silent";
    struct Case {
        const char* what;
        std::string first, second;  // replies; "refused" or "silent" for those servers
        const char* utc;            // the time set, or null for none
        int secondRequests;
    };
    // In these rows only an error status from the first server leads to the second. No connection,
    // a timeout and a missing or bad date end the fetch with false, though the second server holds
    // a good date each time. The error replies carry good dates as well, which must be ignored.
    // The second row leaves the clock at 7 November, so a failing row that wrongly took the date
    // of the 6th would move it and be caught.
    const Case cases[] = {
        {"a good date", Reply("200 OK", kGoodDate), Reply("200 OK", "Mon, 07 Nov 1994 00:00:00 GMT"), "1994-11-06 08:49:37", 0},
        {"a 500 first: the second answers", Reply("500 Internal Server Error", "Tue, 01 Jan 2030 00:00:00 GMT"),
         Reply("200 OK", "Mon, 07 Nov 1994 00:00:00 GMT"), "1994-11-07 00:00:00", 1},
        {"a 500 then a 404", Reply("500 Internal Server Error", kGoodDate), Reply("404 Not Found", kGoodDate), nullptr, 1},
        {"refused: the second is not tried", refused, Reply("200 OK", kGoodDate), nullptr, 0},
        {"no date header", Reply("200 OK"), Reply("200 OK", kGoodDate), nullptr, 0},
        {"a malformed date", Reply("200 OK", "06 Nov 1994 08:49:37"), Reply("200 OK", kGoodDate), nullptr, 0},
        {"the wrong weekday", Reply("200 OK", "Fri, 06 Nov 1994 08:49:37 GMT"), Reply("200 OK", kGoodDate), nullptr, 0},
        {"a server that never answers", silent, Reply("200 OK", kGoodDate), nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<LoopbackServer> first;
        // The "refused" row keeps this address, where nothing listens.
        std::string firstUrl = LoopbackServer::ClosedUrl();
        if (c.first != refused) {
            // An empty reply makes the server that never answers.
            first = std::make_unique<LoopbackServer>(c.first == silent ? std::string() : c.first);
            firstUrl = first->Url();
        }
        LoopbackServer second(c.second);
        Endpoints(firstUrl, second.Url());
        const DateTime before = UtilityGame::CurrentTimeServerTimeZoneZero();

        QuietTimeManager* manager = nullptr;
        std::optional<bool> called = RunGetTime(manager);
        ASSERT_TRUE(called) << "the callback never ran";
        EXPECT_EQ(*called, c.utc != nullptr);
        EXPECT_EQ(manager->check, c.utc != nullptr);
        EXPECT_EQ(second.requests(), c.secondRequests);
        if (c.utc) {
            EXPECT_EQ(manager->currentTime.ToString(), c.utc);
            EXPECT_EQ(UtilityGame::CurrentTimeServerTimeZoneZero(), manager->currentTime);
            // Published with the real running time of that moment, at least the 0.1 s wait in.
            EXPECT_GE(UtilityGame::timeGetServerTimeSinceLevelLoad(), 0.1f);
            // Strictly less, because RunGetTime ran ten more frames after the callback.
            EXPECT_LT(UtilityGame::timeGetServerTimeSinceLevelLoad(), vel::Time::realtimeSinceStartup());
        } else {
            EXPECT_EQ(UtilityGame::CurrentTimeServerTimeZoneZero(), before);
        }
        // Each case starts with a manager of its own; the frame carries out the destruction.
        engine().Destroy(&manager->gameObject());
        engine().RunFrames(1);
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(TimeManagerTest, ARedirectToPlainHttpIsRefusedAndNotFollowed) {
    LoopbackServer target(Reply("200 OK", "Mon, 07 Nov 1994 00:00:00 GMT"));
    LoopbackServer redirect(Reply("302 Found", {}, "Location: " + target.Url() + "\r\n"));
    LoopbackServer second(Reply("200 OK", kGoodDate));
    Endpoints(redirect.Url(), second.Url());
    QuietTimeManager* manager = nullptr;
    // An empty optional does not equal false, so a callback that never came fails here too.
    EXPECT_EQ(RunGetTime(manager), false);
    EXPECT_EQ(redirect.requests(), 1);
    EXPECT_EQ(target.requests(), 0);
    EXPECT_EQ(second.requests(), 0);  // a refused redirect is a network-level failure
    EXPECT_FALSE(manager->check);
}

TEST_F(TimeManagerTest, ACreatedManagerFetchesOnceAndLogsTheTime) {
    LoopbackServer first(Reply("200 OK", kGoodDate));
    LoopbackServer second(Reply("200 OK", kGoodDate));
    Endpoints(first.Url(), second.Url());
    TimeManager& manager = TimeManager::Instance();
    EXPECT_FALSE(manager.check);
    ASSERT_TRUE(vel::test::RunUntilReal(engine(), [&] { return manager.check; }));
    engine().RunFrames(30);
    EXPECT_EQ(Logged("Current time 1994-11-06 08:49:37"), 1u);
    EXPECT_EQ(first.requests(), 1);
    EXPECT_EQ(second.requests(), 0);
}

TEST_F(TimeManagerTest, AnAnswerAfterTheManagerIsGoneOrAfterQuitSetsNothing) {
    using namespace std::chrono_literals;
    const DateTime before = UtilityGame::CurrentTimeServerTimeZoneZero();
    auto settle = [&] {
        // 600 ms outlasts both the server's 300 ms delay and the 0.5 s timeout, so a late answer
        // would have been handled by then.
        auto until = std::chrono::steady_clock::now() + 600ms;
        vel::test::RunUntilReal(engine(), [&] { return std::chrono::steady_clock::now() > until; });
    };
    {
        // Gone with its scene while the server is still thinking.
        LoopbackServer slow(Reply("200 OK", kGoodDate), 300ms);
        Endpoints(slow.Url(), LoopbackServer::ClosedUrl());
        vel::GameObject& gone = engine().CreateObject("TimeManager");
        gone.AddComponent<TimeManager>();
        // The request has to be under way before the manager goes; otherwise the test would pass
        // without any answer to ignore.
        ASSERT_TRUE(vel::test::RunUntilReal(engine(), [&] { return slow.requests() >= 1; }));
        engine().Destroy(&gone);
        settle();
    }
    {
        LoopbackServer slow(Reply("200 OK", kGoodDate), 300ms);
        Endpoints(slow.Url(), LoopbackServer::ClosedUrl());
        TimeManager& quitting = engine().CreateObject("TimeManager").AddComponent<TimeManager>();
        ASSERT_TRUE(vel::test::RunUntilReal(engine(), [&] { return slow.requests() >= 1; }));
        engine().NotifyQuit();
        settle();
        // Quitting leaves the object in place, so its own flag can be read as well.
        EXPECT_FALSE(quitting.check);
    }
    EXPECT_EQ(UtilityGame::CurrentTimeServerTimeZoneZero(), before);
    EXPECT_EQ(Logged("Current time "), 0u);
}

}  // namespace
}  // namespace frame_test
