// What the game manager asks of the ad services: the 5-second interstitial poll and the
// level-complete interstitial.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../ads/AdsTestSupport.h"
#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"
#include "frame/EventDispatcher.h"
#include "frame/GameManager.h"

using ads_test::AdsTest;
using Names = std::vector<std::string>;

namespace {

class GameManagerAds : public AdsTest {
protected:
    GameManager& game() { return *GameManager::Instance(); }
    void StartAds() {
        AdvertisementManager::Instance()->Init();
        AdvertisementManager::Instance()->LoadAds();
        AdsManager::Instance()->Init();
    }
    void FillRate(double rate) {
        vel::AdSimulatorOptions options = sim().Options();
        options.fillRate = rate;
        sim().SetOptions(options);
    }
    std::size_t Count(const std::string& call) const { return std::count(calls_.begin(), calls_.end(), call); }
};

TEST_F(GameManagerAds, ThePollRequestsAnInterstitialOnlyWhenNoneIsLoaded) {
    FillRate(0);  // every load comes back empty
    game().Init();
    StartAds();
    Run(4.9);
    const int before = sim().interstitialLoadRequests();
    EXPECT_EQ(Count("ad_retry::"), 0u);
    Run(0.2);  // the first tick, 5 s after Init
    EXPECT_EQ(Count("ad_retry::"), 1u);
    // One from the network service finding none, one from the ads manager the poll then asks.
    EXPECT_EQ(sim().interstitialLoadRequests(), before + 2);

    FillRate(1);
    Run(1.0);  // the loads of the first tick now fill
    ASSERT_TRUE(sim().IsInterstitialReady());
    const int loaded = sim().interstitialLoadRequests();
    calls_.clear();
    Run(5.0);  // the second tick
    EXPECT_EQ(sim().interstitialLoadRequests(), loaded) << "a loaded interstitial asks for nothing";
    EXPECT_EQ(Count("ad_retry::"), 0u);
}

TEST_F(GameManagerAds, CompletingALevelAsksForTheLevelCompleteInterstitialAfterUpdateLevel) {
    game().LoadPlayerCreated();
    StartAds();
    Run(kLoad + 0.1);
    ASSERT_TRUE(sim().IsInterstitialReady());
    calls_.clear();
    Names atUpdate;
    EventDispatcher::Instance().RegisterListener(EventID::UpdateLevel,
                                                 [&](vel::Component*, const std::any&) { atUpdate = calls_; });
    game().CompleteLevel(12);
    EXPECT_EQ(atUpdate, Names{}) << "the level moves on first";
    EXPECT_EQ(calls_, (Names{"ad_interstitial_show:gameplay:gameplay_complete_button",
                             "impression:show:Intersititial:Battle:true"}));
    EXPECT_EQ(game().dataCreatePlayer->currentLevel, 2) << "the ad's answer is not waited for";
}

}  // namespace
