// Ads as the analytics service and the save file see them: the game's own forwarding from the ad
// services to the reporter and the player record, read back from the analytics sink and the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "../analytics/TrackingTestSupport.h"
#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"
#include "analytics/VelmoraButtonName.h"
#include "analytics/VelmoraPopupName.h"
#include "frame/GameManager.h"
#include "frame/UtilityGame.h"
#include "platform/app/ProtectedPrefs.h"

using ads_test::AdsTest;
using Names = std::vector<std::string>;

namespace {

// The base constructor has already installed the recording analytics when this class's own
// constructor body runs, so the recorder can be replaced there. These tests therefore leave calls_
// alone and read what arrived at the far end: rows in the analytics sink and the record text in
// the store.
class AdsReportingTest : public AdsTest {
protected:
    AdsReportingTest() { AdsAnalytics::Set(nullptr); }  // the game's forwarding, not the recorder

    /// Tracking ready, the record loaded, the ad services up with a video and an interstitial loaded.
    void Start() {
        BaseTracking& tracking = tracking_test::StartTracking();
        ASSERT_TRUE(tracking_test::WaitReady(engine(), tracking));
        game().LoadPlayerCreated();
        AdvertisementManager::Instance()->Init();
        AdvertisementManager::Instance()->LoadAds();
        ads().Init();
        // 0.2 s of loading plus 0.1 s of slack is 0.3 s, or 18 frames, so both ads are there for
        // the checks below.
        Run(kLoad + 0.1);
        ASSERT_TRUE(ads().HaveAds());
        ASSERT_TRUE(sim().IsInterstitialReady());
        // Taken last, so that whatever start-up itself reported lies before this index and stays
        // out of NewEvents.
        seen_ = tracking_test::Events().size();
    }
    GameManager& game() { return *GameManager::Instance(); }
    AdsManager& ads() { return *AdsManager::Instance(); }
    DataCreatePlayer& record() { return *game().dataCreatePlayer; }

    /// Events reported since Start, except the impression revenue the service sends by itself.
    std::vector<vel::AnalyticsEventRow> NewEvents() {
        // Reads the whole session again on each call and does not move seen_, so a second call
        // returns the earlier events too, followed by the newer ones.
        std::vector<vel::AnalyticsEventRow> out;
        auto all = tracking_test::Events();
        for (std::size_t i = seen_; i < all.size(); ++i)
            if (all[i].name != "ad_impression") out.push_back(all[i]);
        return out;
    }
    static Names NamesOf(const std::vector<vel::AnalyticsEventRow>& rows) {
        Names names;
        for (const auto& row : rows) names.push_back(row.name);
        return names;
    }
    static void ExpectPlace(const vel::AnalyticsEventRow& row, const std::string& location, const std::string& button) {
        // Must stop the helper on a mismatch, because the lines below index parameters 0 and 1
        // directly.
        ASSERT_EQ(row.parameters.size(), 2u) << row.name;
        EXPECT_EQ(row.parameters[0].name, "location") << row.name;
        EXPECT_EQ(tracking_test::Text(row, "location"), location) << row.name;
        EXPECT_EQ(row.parameters[1].name, "button_name") << row.name;
        EXPECT_EQ(tracking_test::Text(row, "button_name"), button) << row.name;
    }
    std::string Property(const std::string& name) {
        auto rows = tracking_test::Properties(name);
        return rows.empty() ? "<none>" : rows.back().value;
    }
    std::optional<DataCreatePlayer> Stored() {
        // Parses the text in the store and not the record in memory, which is how the tests tell
        // counted from saved.
        return UtilityGame::ParseDataCreatePlayer(vel::ProtectedPrefs::GetString(UtilityGame::kRecordKey));
    }

    std::size_t seen_ = 0;
};

TEST_F(AdsReportingTest, ARewardedVideoIsReportedCountedAndSavedWithTheNextSave) {
    Start();
    // One short of the milestone: the video below makes it 9 + 1 = 10, which must bring out
    // ads_complete_10.
    record().numberAds = 9;
    int paid = 0;
    ads().ShowRewardVideo(VelmoraPopupName::GAME_PLAY, VelmoraButtonName::GAMEPLAY_HINT_BUTTON, [&] { ++paid; },
                          nullptr, nullptr);
    Run(kAd + 0.2);
    EXPECT_EQ(paid, 1);

    auto events = NewEvents();
    // The click is reported when the show is asked for. The milestone comes before the success
    // event because the count is raised first.
    ASSERT_EQ(NamesOf(events), (Names{"ad_rv_click", "ads_complete_10", "ad_rv_success"}));
    ExpectPlace(events[0], "gameplay", "gameplay_hint_button");
    EXPECT_TRUE(events[1].parameters.empty());
    ExpectPlace(events[2], "gameplay", "gameplay_hint_button");

    EXPECT_EQ(record().numberAds, 10);
    EXPECT_EQ(Property("rv_watched"), "10");
    // The store still holds the 0 from before this test put 9 into the record, so neither that 9
    // nor the new 10 has been written yet.
    EXPECT_EQ(Stored()->numberAds, 0) << "the ads manager leaves saving to the record's next save";
    // Going to the background saves the record, and this carries the count of 10 into the store.
    engine().NotifyPause(true);
    EXPECT_EQ(Stored()->numberAds, 10);
}

TEST_F(AdsReportingTest, AnInterstitialIsReportedCountedAndSavedWithTheNextSave) {
    Start();
    EXPECT_TRUE(ads().ShowInterstitialAds(VelmoraPopupName::END_GAME, ""));
    // No frame has run since the call, so both events must have been sent from inside it.
    auto events = NewEvents();
    ASSERT_EQ(NamesOf(events), (Names{"ad_interstitial_show", "ads_impression"}));
    ExpectPlace(events[0], "endgame", "");
    ASSERT_EQ(events[1].parameters.size(), 2u) << "category and success are not sent";
    EXPECT_EQ(events[1].parameters[0].name, "ad_type");
    // The spelling is part of the data sent. Changing it in the reporter would change the event
    // the service receives.
    EXPECT_EQ(tracking_test::Text(events[1], "ad_type"), "Intersititial");
    EXPECT_EQ(events[1].parameters[1].name, "ad_location");
    EXPECT_EQ(tracking_test::Text(events[1], "ad_location"), "Battle");

    Run(kAd + 0.2);
    events = NewEvents();
    // NewEvents still starts with the two events of the show, so just the last one is compared
    // here.
    ASSERT_EQ(NamesOf(events).back(), "ad_interstitial_success");
    ExpectPlace(events.back(), "endgame", "");
    EXPECT_EQ(record().interstitialAds, 1);
    // The record holds the number 1, while the property carries it as text padded to two digits.
    EXPECT_EQ(Property("inter_watched"), "01");
    game().SaveDataCreatePlayer();
    EXPECT_EQ(Stored()->interstitialAds, 1);
}

TEST_F(AdsReportingTest, DebugModeAndTheRatingComeFromTheGameManager) {
    Start();
    game().SetCheat();
    // In debug mode the interstitial is refused. The single ad_rv_click expected further down also
    // proves that this call reported nothing.
    EXPECT_FALSE(ads().ShowInterstitialAds(VelmoraPopupName::GAME_PLAY, VelmoraButtonName::GAMEPLAY_RETRY_BUTTON));
    int paid = 0;
    ads().ShowRewardVideo(VelmoraPopupName::SHOP, VelmoraButtonName::SHOP_WATCH_ADS_BUTTON, [&] { ++paid; }, nullptr,
                          nullptr);
    Run(kAd + 0.2);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(NamesOf(NewEvents()), Names{"ad_rv_click"}) << "debug mode pays at once and reports nothing more";
    EXPECT_EQ(record().numberAds, 0);

    ads().RateApp();
    EXPECT_TRUE(record().isRate);
}

TEST_F(AdsReportingTest, CountingBeforeTheRecordIsLoadedSaysSoAndCountsNothing) {
    AdsAnalytics& analytics = AdsAnalytics::Current();
    // Start is not called here, so there is no record. The read and the write each log one error,
    // which makes the two expected below.
    analytics.SetNumberAds(analytics.numberAds() + 1);
    EXPECT_EQ(Errors("before the player record was loaded"), 2u);
    EXPECT_EQ(GameManager::Instance()->dataCreatePlayer, nullptr);
}

}  // namespace
