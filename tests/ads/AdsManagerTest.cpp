/*
 * Drives the ads manager against a simulated ad network and checks which response actions run and
 * which events are reported. Tests that show ads begin with Start, which loads them and empties
 * calls_; Run then lets enough time pass for an ad, its grace time or the interstitial block. The
 * actions passed by Video write to ran_ and reported events arrive in calls_, so each test
 * compares these lists with what its requests should cause. The cases cover blocking, overlapping
 * requests, ad counts, debug mode, late outcomes and actions that make a further request.
 */
#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"
#include "platform/app/Application.h"

using namespace vel;
using ads_test::AdsTest;
using Names = std::vector<std::string>;

namespace {

class AdsManagerTest : public AdsTest {
protected:
    AdsManager& ads() { return *AdsManager::Instance(); }
    void Start() {
        AdvertisementManager::Instance()->Init();
        AdvertisementManager::Instance()->LoadAds();
        ads().Init();
        Run(kLoad + 0.1);
        ASSERT_TRUE(ads().HaveAds());
        ASSERT_TRUE(sim().IsInterstitialReady());
        // Drops whatever loading reported, so that a test sees only the events of its own
        // requests.
        calls_.clear();
    }
    // Each action records a different word, so ran_ shows which outcome ran and how often.
    void Video(const std::string& button = "hint") {
        ads().ShowRewardVideo("gameplay", button, [this] { ran_.push_back("finish"); },
                              [this] { ran_.push_back("failed"); }, [this] { ran_.push_back("skipped"); });
    }
    Names ran_;
};

TEST_F(AdsManagerTest, NoInterstitialWithinTenSecondsOfAPaidVideo) {
    Start();
    Video("claim");
    Run(kAd + 0.2);
    EXPECT_EQ(ran_, Names{"finish"});
    EXPECT_EQ(calls_, (Names{"ad_rv_click:gameplay:claim", "ad_rv_success:gameplay:claim"}));
    calls_.clear();
    EXPECT_FALSE(ads().ShowInterstitialAds("gameplay", "complete"));
    EXPECT_EQ(calls_, Names{}) << "a blocked interstitial reports nothing";
    // The block began with the video's payout, which is already past, so waiting its full length
    // from here outlasts it.
    Run(AdsManager::kInterstitialBlockSeconds);
    EXPECT_TRUE(ads().ShowInterstitialAds("gameplay", "complete"));
    EXPECT_EQ(calls_, (Names{"ad_interstitial_show:gameplay:complete", "impression:show:Intersititial:Battle:true"}));
    Run(kAd + 0.2);
    EXPECT_EQ(calls_.back(), "ad_interstitial_success:gameplay:complete");
    // The paid video is not part of this count.
    EXPECT_EQ(analytics_->interstitialAds(), 1);
}

TEST_F(AdsManagerTest, TwoInterstitialRequestsInARowBothReportTheirShow) {
    Start();
    EXPECT_TRUE(ads().ShowInterstitialAds("end_game", "no_thanks"));
    ads().ShowInterstitialAds("gameplay", "complete");
    EXPECT_EQ(calls_[0], "ad_interstitial_show:end_game:no_thanks");
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "ad_interstitial_show:gameplay:complete"), 1);
    Run(kAd + 0.2);
    // The second request replaced the first one's actions and failed (an ad was opening): one outcome.
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "ad_interstitial_fail:gameplay:complete"), 1);
    // The first ad reports no success either, because its actions were replaced.
    EXPECT_EQ(std::count_if(calls_.begin(), calls_.end(), [](auto& c) { return c.find("success") != std::string::npos; }), 0);
}

TEST_F(AdsManagerTest, TheTenthAdIsReportedWhetherVideoOrInterstitial) {
    Start();
    // One below the mark: the video raises the count from 9 to 10 and only then is the event
    // checked for.
    analytics_->SetNumberAds(9);
    Video();
    Run(kAd + 0.2);
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "ads_complete_10"), 1);
    EXPECT_EQ(analytics_->numberAds(), 10);

    // The video above was paid and started the block; without this wait the interstitial would be
    // refused.
    Run(AdsManager::kInterstitialBlockSeconds);
    calls_.clear();
    // An interstitial reports at its show, before it adds itself, so the count has to stand at 10
    // already.
    analytics_->SetNumberAds(10);
    EXPECT_TRUE(ads().ShowInterstitialAds("gameplay", "retry"));
    EXPECT_EQ(std::count(calls_.begin(), calls_.end(), "ads_complete_10"), 1) << "its own count comes later";
}

TEST_F(AdsManagerTest, DebugModeAndMissingVideos) {
    Start();
    analytics_->isTestMode = true;
    Video();
    EXPECT_EQ(ran_, Names{"finish"}) << "debug mode pays at once";
    // Time for a real video to end, which shows that no second outcome follows the immediate one.
    Run(kAd + kGrace + 0.2);
    EXPECT_EQ(ran_, Names{"finish"});
    EXPECT_EQ(calls_, Names{"ad_rv_click:gameplay:hint"});
    EXPECT_FALSE(ads().ShowInterstitialAds("gameplay", "complete"));
    EXPECT_TRUE(ads().CanWatchInterstitialAds) << "nothing is blocked";

    analytics_->isTestMode = false;
    AdSimulatorOptions options = sim().Options();
    // Stops new loads only. The video loaded by Start is still there, so the next request uses it
    // up with a scripted skip.
    options.fillRate = 0;
    sim().SetOptions(options);
    sim().ScriptRewarded({RewardedOutcome::Skip});
    Video();
    Run(kAd + kGrace + 0.2);  // the last video is used up and no new one fills
    ran_.clear();
    calls_.clear();
    Video();
    Run(kAd + kGrace + 0.2);
    // With no video to show, the click is still reported but none of the three actions runs.
    EXPECT_EQ(ran_, Names{});
    EXPECT_EQ(calls_, Names{"ad_rv_click:gameplay:hint"});
}

TEST_F(AdsManagerTest, AnOutcomeRunsOnTheFrameAfterItArrivesAndOnlyOnce) {
    Start();
    Video();
    // A copy of the pending request, id included, so that outcomes can be delivered by hand before
    // the simulator delivers its own.
    const AdsManager::AdsRequest request = ads().Pending(AdsType::Rewarded);
    ASSERT_NE(request.id, 0u);
    int frame = engine().time().frameCount;
    ads().AdCallBackSuccessHandle(request);
    ads().AdSkipCallBackHandle(request);  // a second outcome of the same request finds nothing to run
    engine().Tick();
    EXPECT_EQ(ran_, Names{}) << "posted work waits for the frame loop";
    engine().RunFrames(2);
    EXPECT_EQ(ran_, Names{"finish"});
    EXPECT_LE(engine().time().frameCount - frame, 3);
    // An id of 0 means that no request is pending.
    EXPECT_EQ(ads().Pending(AdsType::Rewarded).id, 0u);
    Run(kAd + kGrace + 0.2);  // the simulator's own outcome of that video comes too late
    EXPECT_EQ(ran_, Names{"finish"});
}

// The claim of the end-of-level window pays, then moves on to a level that asks for an
// interstitial straight away: the block is already on.
TEST_F(AdsManagerTest, ASuccessActionThatAsksForAnInterstitialGetsNone) {
    Start();
    // Starts as true, so the test fails if the success action never runs.
    bool shown = true;
    Names callsInside;
    ads().ShowRewardVideo("end_game", "claim", [&] {
        shown = ads().ShowInterstitialAds("gameplay", "complete");
        // Copied inside the action, when the video's own success event is not yet in the list:
        // that one is reported after the action.
        callsInside = calls_;
    }, nullptr, nullptr);
    Run(kAd + 0.2);
    EXPECT_FALSE(shown);
    EXPECT_EQ(callsInside, Names{"ad_rv_click:end_game:claim"}) << "the blocked interstitial reports nothing";
}

// The taken action is free to make the next request of its kind: it must not be cleared with
// the one that ran.
TEST_F(AdsManagerTest, AnActionThatAsksForTheNextVideoGetsThatVideosOutcome) {
    Start();
    // The first video ends in a skip, whose action requests the second, and the second one pays.
    sim().ScriptRewarded({RewardedOutcome::Skip, RewardedOutcome::Complete});
    ads().ShowRewardVideo("gameplay", "skip", nullptr, nullptr, [this] {
        ran_.push_back("skipped");
        Video("again");
    });
    Run(kAd + kGrace + 0.3);
    // Only the skip has run so far; the second video is still to finish.
    ASSERT_EQ(ran_, Names{"skipped"});
    Run(kAd + 0.3);
    EXPECT_EQ(ran_, (Names{"skipped", "finish"}));
    // The skipped video does not count as a watched ad, so two videos give 1.
    EXPECT_EQ(analytics_->numberAds(), 1);
}

// Needs no Start, since opening the store page does not depend on loaded ads.
TEST_F(AdsManagerTest, RateAppOpensTheStorePageOfThePackage) {
    ads().RateApp();
    EXPECT_TRUE(analytics_->isRate());
    EXPECT_EQ(Application::openedUrls(),
              Names{Settings::Current().GetString("storeAddress") + Application::identifier()});
}

}  // namespace
