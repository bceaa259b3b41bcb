// The analytics reporter as the analytics service sees it: what reaches the sink, in what order,
// with which texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/BaseTracking.h"
#include "analytics/TrackingHelper.h"
#include "analytics/VelmoraButtonName.h"
#include "analytics/VelmoraEventName.h"
#include "analytics/VelmoraFirebaseTracking.h"
#include "support/EngineFixture.h"
#include "TrackingTestSupport.h"

using namespace tracking_test;

namespace {

// Gives each test a fresh engine and log. Nothing is started here, because each test chooses how
// its dependency check ends.
class Reporter : public vel::test::EngineTest {};

TEST_F(Reporter, TwoDigitTexts) {
    // The sign does not count as a digit: -1 gives "-01" and -123 stays whole. The smallest 64-bit
    // value is included because its positive counterpart does not fit the type, so simply negating
    // it would overflow.
    struct Case {
        long long value;
        const char* text;
    } cases[] = {{3, "03"}, {0, "00"}, {-1, "-01"}, {12, "12"}, {123, "123"}, {-123, "-123"},
                 {INT64_MIN, "-9223372036854775808"}};
    // Handing over exactly std::int64_t selects the integer version and not the one for floats,
    // which rounds first.
    for (const Case& c : cases) EXPECT_EQ(FirebaseTrackingBase::TwoDigits(std::int64_t{c.value}), c.text) << c.value;
    EXPECT_EQ(FirebaseTrackingBase::TwoDigits(2.5f), "03");  // halves away from zero
    // Rounds to zero and must lose its sign, giving "00" and not "-00".
    EXPECT_EQ(FirebaseTrackingBase::TwoDigits(-0.4f), "00");
    EXPECT_EQ(FirebaseTrackingBase::TwoDigits(7.6f), "08");
}

TEST_F(Reporter, EventsBeforeReadinessArriveFirstAndInOrder) {
    // The check takes 50 ms of real time, so the three events below are logged while its result is
    // still open.
    BaseTracking& tracking = StartTracking("Available", 0.05);
    FirebaseTrackingBase& r = *tracking.firebase();
    r.EventLevelCheck(VelmoraEventName::LEVEL_START, 3, 0);
    r.ButtonClick(VelmoraButtonName::GAMEPLAY_RETRY_BUTTON);
    r.EventCompleteLevel(3);
    EXPECT_TRUE(Events().empty());
    // Events logged before readiness are held in this cache, which is why the sink is still empty.
    EXPECT_EQ(tracking.firebase()->listEventCache.size(), 3u);
    ASSERT_TRUE(WaitReady(engine(), tracking));
    // Logged once tracking is ready, so it must land behind the three cached events and not
    // overtake them.
    r.EventLevelEnd(12, 2, "quit");
    EXPECT_TRUE(tracking.firebase()->listEventCache.empty());
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"level_start", "button_click_gameplay_retry_button",
                                                      "complete_lv_3", "level_end"}));
    auto events = Events();
    EXPECT_EQ(Text(events[0], "level_id"), "03");
    EXPECT_EQ(Text(events[0], "level_retry"), "00");
    EXPECT_EQ(Text(events[3], "level_id"), "12");
    EXPECT_EQ(Text(events[3], "level_retry"), "02");
    EXPECT_EQ(Text(events[3], "result"), "quit");
}

TEST_F(Reporter, PropertiesNeedReadinessAndArriveLowerCasedOnALaterFrame) {
    BaseTracking& tracking = StartTracking("Available", 0.05);
    tracking.firebase()->SetProperty_TestSegment(1004);  // lost: not ready yet
    ASSERT_TRUE(WaitReady(engine(), tracking));
    // A property reaches the sink on a later frame even when it is accepted. Without these frames
    // the empty result would prove nothing.
    engine().RunFrames(2);
    EXPECT_TRUE(Properties().empty());

    // The same call as before, now after readiness. Unlike events, properties are not cached, so
    // the first call is not made up for.
    tracking.firebase()->SetProperty_TestSegment(1004);
    tracking.firebase()->SetProperty_GameCount(7);
    EXPECT_TRUE(Properties().empty()) << "handed over on a later frame, not inside the call";
    engine().RunFrames(2);
    auto props = Properties();
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[0].name, "test_segment");
    EXPECT_EQ(props[0].value, "1004");
    EXPECT_EQ(props[1].name, "game_count");
    EXPECT_EQ(props[1].value, "07");
}

// A reporter subclass reaches the protected rule directly, to show the case handling.
class OpenReporter : public VelmoraFirebaseTracking {
public:
    using VelmoraFirebaseTracking::VelmoraFirebaseTracking;
    using FirebaseTrackingBase::LogEvent;
    using FirebaseTrackingBase::SetUserProperty;
};

TEST_F(Reporter, PropertyCaseIsLoweredEventCaseIsKept) {
    BaseTracking& tracking = StartTracking();
    ASSERT_TRUE(WaitReady(engine(), tracking));
    // A second reporter on the same tracking service, so it shares that service's readiness.
    OpenReporter open(tracking);
    open.SetUserProperty("Hero_ID", "Lina_Blue");
    open.LogEvent("Mixed_Case", {{"Where", "Shop_A"}});
    engine().RunFrames(2);
    auto props = Properties();
    ASSERT_EQ(props.size(), 1u);
    // Both the name and the value of a property are lowered, while an event keeps its case in its
    // name, parameter names and texts.
    EXPECT_EQ(props[0].name, "hero_id");
    EXPECT_EQ(props[0].value, "lina_blue");
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Mixed_Case");
    EXPECT_EQ(Text(events[0], "Where"), "Shop_A");
}

TEST_F(Reporter, ParametersKeepTheirKindsAndOrder) {
    BaseTracking& tracking = StartTracking();
    ASSERT_TRUE(WaitReady(engine(), tracking));
    FirebaseTrackingBase& r = *tracking.firebase();
    r.UpdateResource("Resources", "Gold", "", 50, TypeActionResources::Earn);
    // The category "show" and the success flag do not appear in the expected event. The extra
    // pairs follow the two fixed parameters in the order given.
    r.EventAdsImpression("show", AdsType::Intersititial, "Battle", true, {{"network", "Sim"}, {"placement", "A"}});
    r.EventAdsCheck(VelmoraEventName::AD_RETRY, "", "");
    r.StageEnd(4, true, false, 1, 2, 3, 4, 5, 6);
    auto events = Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "update_resouce");
    // The comparison covers the kind of each value: 50 must arrive as an integer, not as the text
    // "50". An empty source is still sent.
    EXPECT_EQ(events[0].parameters,
              (std::vector<vel::AnalyticsParameter>{{"item_category", "Resources"}, {"item_name", "Gold"}, {"source", ""},
                                                    {"value", std::int64_t{50}}, {"type", "Earn"}}));
    EXPECT_EQ(events[1].name, "ads_impression");
    EXPECT_EQ(events[1].parameters,
              (std::vector<vel::AnalyticsParameter>{
                  {"ad_type", "Intersititial"}, {"ad_location", "Battle"}, {"network", "Sim"}, {"placement", "A"}}));
    EXPECT_EQ(events[2].parameters,
              (std::vector<vel::AnalyticsParameter>{{"location", ""}, {"button_name", ""}}));
    ASSERT_GE(events[3].parameters.size(), 3u);
    // Flags travel as the integers 0 and 1, and revive comes before win.
    EXPECT_EQ(events[3].parameters[1], (vel::AnalyticsParameter{"revive", std::int64_t{0}}));
    EXPECT_EQ(events[3].parameters[2], (vel::AnalyticsParameter{"win", std::int64_t{1}}));
}

TEST_F(Reporter, FailedCheckLogsOnceAndNeverSends) {
    BaseTracking& tracking = StartTracking("UpdateRequired");
    tracking.firebase()->AdsComplete10();
    // The check finishes on another thread in real time, so this ticks and sleeps up to 200 times
    // and stops as soon as the error line appears.
    for (int i = 0; i < 200 && Logged("Could not resolve all Firebase dependencies") == 0; ++i) {
        engine().Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Logged("Could not resolve all Firebase dependencies: UpdateRequired"), 1u);
    EXPECT_FALSE(tracking.IsReady());
    tracking.firebase()->AdsComplete20();
    // One event from before the failure and one from after it: both stay in the cache, because
    // events are sent on once tracking is ready, and here it is not.
    EXPECT_EQ(tracking.firebase()->listEventCache.size(), 2u);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Reporter, CacheIsBoundedDroppingTheOldestWithOneWarning) {
    // With a failed check the cache is not emptied, so it can be filled past its limit.
    BaseTracking& tracking = StartTracking("Error");
    FirebaseTrackingBase& r = *tracking.firebase();
    for (int i = 0; i < 1005; ++i) r.EventCompleteLevel(i);
    ASSERT_EQ(r.listEventCache.size(), FirebaseTrackingBase::kCacheLimit);
    // Of the events 0 to 1004 the first five are dropped. That leaves 5 to 1004, which is 1000
    // entries.
    EXPECT_EQ(r.listEventCache.front().eventName, "complete_lv_5");
    EXPECT_EQ(r.listEventCache.back().eventName, "complete_lv_1004");
    // Five events were dropped, but the warning is logged for the first drop and not repeated.
    EXPECT_EQ(Logged("dropping the oldest"), 1u);
}

TEST_F(Reporter, SecondInitKeepsReporterCacheAndReadiness) {
    BaseTracking& tracking = StartTracking("Available", 0.05);
    FirebaseTrackingBase* first = tracking.firebase();
    first->AdsComplete10();
    // Init is called again while the check is still running. It must not replace the reporter, or
    // the cached event would be lost with it.
    tracking.Init();
    EXPECT_EQ(tracking.firebase(), first);
    EXPECT_EQ(first->listEventCache.size(), 1u);
    ASSERT_TRUE(WaitReady(engine(), tracking));
    tracking.Init();
    EXPECT_TRUE(tracking.IsReady());
    // Gives a repeated check or a second emptying of the cache the chance to show up as a
    // duplicate event.
    engine().RunFrames(3);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"ads_complete_10"}));
}

}  // namespace
