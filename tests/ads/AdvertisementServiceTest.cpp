/*
 * Drives the ad service against the ad simulator and checks that each video request ends in
 * exactly one outcome, that set-up happens once, and that impressions with revenue reach the
 * analytics sink. A test scripts how the next ad will end, shows it, then runs frames past the
 * ad's length and, for videos, often past the grace time in which a late reward still counts.
 * Simulator events are raised on the SDK's thread, so the video tests post their outcomes to the
 * engine and read them between frames. Init and LoadAds have to come before a show.
 */
#include <atomic>
#include <mutex>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "AdsTestSupport.h"
#include "ads/AdvertisementService.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsSdk.h"

using namespace vel;
using ads_test::AdsTest;
using Names = std::vector<std::string>;

namespace {

// Keeps the recorder installed by AdsTest, so calls_ shows what the service reports through the
// analytics seam, while outcomes_ shows what it tells the caller.
class AdvertisementServiceTest : public AdsTest {
protected:
    AdvertisementManager& service() { return *AdvertisementManager::Instance(); }
    void Start() {
        service().Init();
        service().LoadAds();
        Run(kLoad + 0.1);
        ASSERT_TRUE(service().IsReadyVideo());
    }
    /// Outcome actions as the ads manager's entry points make them: they only post to the main thread.
    void ShowVideo() {
        // Builds an action that carries its own copy of the name, since it runs after this
        // function has returned. Calling it just queues a task, and outcomes_ grows when the
        // engine runs that task.
        auto post = [this](std::string name) {
            return [this, name] { engine().Post([this, name] { outcomes_.push_back(name); }); };
        };
        service().ShowVideo(post("success"), post("fail"), post("skip"));
    }
    // Changed by tasks on the main thread and by the tests between frames, so it needs no lock.
    Names outcomes_;
};

TEST_F(AdvertisementServiceTest, EachRewardedVideoGetsExactlyItsOneOutcome) {
    struct Case { RewardedOutcome played; std::string outcome; };
    const std::vector<Case> cases = {
        {RewardedOutcome::Complete, "success"},   // closed after its reward: success only
        {RewardedOutcome::Skip, "skip"},          // closed without a reward
        {RewardedOutcome::Fail, "fail"},
        {RewardedOutcome::LateReward, "success"}, // the reward came after the close, within the grace time
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OutcomeName(c.played)));
        outcomes_.clear();
        // The script decides how the next video ends, so it has to be set before ShowVideo.
        sim().ScriptRewarded({c.played});
        ShowVideo();
        // This runs 0.5 + 0.2 + 0.1 = 0.8 s. The late reward comes at about 0.7 s and is in, but a
        // skip closed at 0.5 s has to wait until about 1.5 s.
        Run(kAd + kLate + 0.1);
        if (c.played == RewardedOutcome::Skip) {
            EXPECT_EQ(outcomes_, Names{}) << "a skip waits for a late reward first";
        }
        // Takes the total to 2.0 s, past the end of the grace time. By then a second outcome for
        // the same video would have shown up as an extra name.
        Run(kGrace + 0.2);
        EXPECT_EQ(outcomes_, Names{c.outcome});
        // The next case needs a loaded video, so the service must have got a new one by itself.
        ASSERT_TRUE(service().IsReadyVideo());
    }
}

TEST_F(AdvertisementServiceTest, ARewardAfterTheGraceTimePaysNothing) {
    Start();
    // Two endings are queued: the skip is for the first video and the complete one for the video
    // shown at the end.
    sim().ScriptRewarded({RewardedOutcome::Skip, RewardedOutcome::Complete});
    ShowVideo();
    // The video closes at 0.5 s and its grace time ends at 1.5 s, so after 1.7 s the skip has been
    // given out.
    Run(kAd + kGrace + 0.2);
    EXPECT_EQ(outcomes_, Names{"skip"});
    auto lateReward = [](AdMediationEvents& e) { e.onRewardedVideoAdRewarded.Raise(AdPlacement{"p", "Coins", 1}); };
    // Raises the reward by hand on the SDK's thread, at a moment when no request is waiting for
    // one.
    sim().Deliver(lateReward);
    Run(0.2);
    EXPECT_EQ(outcomes_, Names{"skip"}) << "too late: the skip was delivered";

    Run(kLoad);
    ShowVideo();
    Run(kAd + 0.2);
    // The stray reward must neither pay the old request nor be kept for the new one: one success
    // for one completed video.
    EXPECT_EQ(outcomes_, (Names{"skip", "success"})) << "the next video pays as usual";
}

TEST_F(AdvertisementServiceTest, InitAndLoadAdsRunOnceAndIsLoadedInterstitialWaitsForThem) {
    EXPECT_FALSE(service().IsLoadedInterstitial());
    EXPECT_EQ(calls_, Names{}) << "before LoadAds nothing is reported";
    EXPECT_EQ(sim().interstitialLoadRequests(), 0);
    // Asking for an interstitial before LoadAds is ignored, so the simulator's request counter
    // stays at 0.
    service().RequestInterstitial();
    EXPECT_EQ(sim().interstitialLoadRequests(), 0);

    service().Init();
    service().Init();
    EXPECT_EQ(Logged("validating the ad SDK integration"), 1u);
    EXPECT_EQ(Logged("integration is valid"), 1u);
    EXPECT_EQ(Errors(), 0u);
    service().LoadAds();
    service().LoadAds();
    AdMediationEvents& e = sim().Events();
    // The second LoadAds must not subscribe again. With two handlers on an event, each reward or
    // close would be handled twice.
    EXPECT_EQ(e.onRewardedVideoAdOpened.HandlerCount(), 1u);
    EXPECT_EQ(e.onRewardedVideoAdRewarded.HandlerCount(), 1u);
    EXPECT_EQ(e.onInterstitialAdClosedDemandOnly.HandlerCount(), 1u);
    EXPECT_EQ(e.onBannerAdLeftApplication.HandlerCount(), 1u);
    EXPECT_EQ(e.onImpressionSuccess.HandlerCount(), 1u);

    // Nothing loaded yet: a retry is reported and a load requested.
    EXPECT_FALSE(service().IsLoadedInterstitial());
    // The question has side effects: when nothing is loaded it reports ad_retry and asks for a
    // load. The two colons are the recorder's separators around an empty location and button name.
    EXPECT_EQ(calls_, Names{"ad_retry::"});
    EXPECT_EQ(sim().interstitialLoadRequests(), 1);
    Run(kLoad + 0.1);
    EXPECT_TRUE(service().IsLoadedInterstitial());
    EXPECT_EQ(calls_, Names{"ad_retry::"});
    for (const LogLine& line : log().Lines()) EXPECT_EQ(line.text.find("4e1b9c07d"), std::string::npos) << line.text;
}

TEST_F(AdvertisementServiceTest, AClosedInterstitialIsReplacedAtOnce) {
    Start();
    service().RequestInterstitial();
    Run(kLoad + 0.1);
    ASSERT_TRUE(service().IsLoadedInterstitial());
    // Counted before the show, so that the one extra request found later can be put down to the
    // close.
    int requestsBefore = sim().interstitialLoadRequests();
    Names shown;
    service().ShowInterstitial([&] { shown.push_back("success"); }, [&] { shown.push_back("fail"); });
    // The two log texts differ in the case of one letter, so each search finds its own line.
    EXPECT_EQ(Logged("Check show Inter"), 1u);
    EXPECT_EQ(Logged("Show Inter"), 1u);
    Run(kAd + 0.1);
    EXPECT_EQ(shown, Names{"success"});
    EXPECT_EQ(sim().interstitialLoadRequests(), requestsBefore + 1) << "the close asks for the next one";
    Run(kLoad + 0.1);
    EXPECT_TRUE(sim().IsInterstitialReady());

    // A failed show gives the failure; with none loaded nothing at all happens.
    sim().ScriptInterstitial({InterstitialOutcome::Fail});
    service().ShowInterstitial([&] { shown.push_back("success"); }, [&] { shown.push_back("fail"); });
    // 0.1 s is shorter than the 0.2 s a load takes, so no new interstitial can be ready for the
    // next call.
    Run(0.1);
    service().ShowInterstitial([&] { shown.push_back("success"); }, [&] { shown.push_back("fail"); });
    Run(0.1);
    EXPECT_EQ(shown, (Names{"success", "fail"}));
}

TEST_F(AdvertisementServiceTest, ImpressionsWithRevenueGoStraightToTheAnalyticsSdk) {
    Start();
    ShowVideo();
    Run(kAd + 0.2);
    // An impression whose revenue is absent. It and the null one raised after it must not add rows
    // to the one the real video produced.
    auto withoutRevenue = std::make_shared<const ImpressionData>(ImpressionData{"net", "banner", "i", std::nullopt});
    sim().Deliver([withoutRevenue](AdMediationEvents& e) {
        e.onImpressionSuccess.Raise(withoutRevenue);
        e.onImpressionSuccess.Raise(nullptr);
    });
    Run(0.1);
    AnalyticsLog analytics(AnalyticsSdk::Current().FilePath());
    auto rows = analytics.Events(AnalyticsSdk::Current().SessionId(), "ad_impression");
    ASSERT_EQ(rows.size(), 1u);
    // Order and kinds both count here: the revenue is sent as a number and the rest as text. The
    // platform name is the one AdsTest put into the settings.
    EXPECT_EQ(rows[0].parameters, (std::vector<AnalyticsParameter>{
                                      {"ad_platform", "test_platform"},
                                      {"ad_source", std::string(AdNetworkSimulator::kNetworkName)},
                                      {"ad_unit_name", "rewarded_video"},
                                      {"ad_format", "simulated"},
                                      {"currency", "USD"},
                                      {"value", 0.004},
                                  }));
    EXPECT_EQ(Logged("ImpressionSuccessEvent: no data"), 1u);
}

// Outcomes decided on the SDK's thread while the frame loop runs, with stray duplicate events
// fired in between: every request gets exactly one outcome, and it runs on the main thread.
TEST_F(AdvertisementServiceTest, StressEveryRequestGetsOneOutcomeOnTheMainThread) {
    Start();
    const std::thread::id mainThread = std::this_thread::get_id();
    // A fixed seed repeats the same endings and stray events in each run. The timing between the
    // two threads still varies.
    std::mt19937 random(12345);
    const std::vector<RewardedOutcome> kinds = {RewardedOutcome::Complete, RewardedOutcome::Skip,
                                                RewardedOutcome::Fail, RewardedOutcome::LateReward};
    std::vector<std::vector<std::string>> perRequest;
    std::atomic<int> offMainThread{0};
    const int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        perRequest.emplace_back();
        // The round is captured by value, so an outcome that comes late is put down to the request
        // it belongs to and not to the round running by then.
        auto post = [&, round](std::string name) {
            return [&, round, name] {
                engine().Post([&, round, name] {
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                    // Looks the list up by index when the task runs, because emplace_back in a
                    // later round may move the lists.
                    perRequest[round].push_back(name);
                });
            };
        };
        sim().ScriptRewarded({kinds[random() % kinds.size()]});
        service().ShowVideo(post("success"), post("fail"), post("skip"));
        // A frame from 0 to 59. The video lasts 30 frames, so the stray event can fall while it
        // plays or after it has closed.
        int strayAt = static_cast<int>(random() % 60);
        int stray = static_cast<int>(random() % 3);
        int frame = 0;
        bool done = engine().RunUntil(
            [&] {
                if (frame++ == strayAt) {
                    sim().Deliver([stray](AdMediationEvents& e) {
                        if (stray == 0) e.onRewardedVideoAdRewarded.Raise(AdPlacement{"p", "Coins", 1});
                        if (stray == 1) e.onRewardedVideoAdClosed.Raise();
                        if (stray == 2) e.onRewardedVideoAdShowFailed.Raise(AdError{1, "stray"});
                    });
                }
                // An outcome alone does not end the round. It also has to last more than 60 * 1.4
                // = 84 frames, which leaves room for a second outcome, and the next video must be
                // loaded.
                return !perRequest[round].empty() && sim().IsRewardedVideoAvailable() && !sim().IsShowing() &&
                       frame > 60 * (kGrace + kLate + 0.2);
            },
            100000);
        ASSERT_TRUE(done) << "round " << round;
    }
    ASSERT_TRUE(sim().WaitDelivered());
    // Runs 1.5 s more, longer than the grace time, so that an outcome still waiting from the last
    // round is counted.
    engine().RunSeconds(kGrace + 0.5);
    // Checked after the last round and not inside the loop, so a duplicate that arrived during a
    // later round is found too.
    for (int round = 0; round < rounds; ++round) EXPECT_EQ(perRequest[round].size(), 1u) << "round " << round;
    EXPECT_EQ(offMainThread.load(), 0);
}

}  // namespace
