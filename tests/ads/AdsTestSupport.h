#pragma once
// A fresh engine with the ad simulator on short timings, and an analytics seam that records
// (counting in memory instead of the player record).
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsAnalytics.h"
#include "platform/ads/AdNetworkSimulator.h"
#include "platform/app/Settings.h"
#include "support/EngineFixture.h"

namespace ads_test {

/// Every reporter call, as "name:location:button" texts.
class RecordingAnalytics : public AdsAnalytics {
public:
    explicit RecordingAnalytics(std::vector<std::string>& calls) : calls_(calls) {}
    void EventAdsCheck(const std::string& eventName, const std::string& location,
                       const std::string& buttonName) override {
        calls_.push_back(eventName + ":" + location + ":" + buttonName);
    }
    void EventAdsImpression(const std::string& category, const std::string& type, const std::string& source,
                            bool success, const CustomParams&) override {
        calls_.push_back("impression:" + category + ":" + type + ":" + source + ":" + (success ? "true" : "false"));
    }
    void AdsComplete10() override { calls_.push_back("ads_complete_10"); }
    void AdsComplete20() override { calls_.push_back("ads_complete_20"); }
    int interstitialAds() const override { return interstitialAds_; }
    void SetInterstititialAdsCount(int value) override { interstitialAds_ = value; }
    int numberAds() const override { return numberAds_; }
    void SetNumberAds(int value) override { numberAds_ = value; }
    void SetIsRate(bool value) override { isRate_ = value; }
    bool isRate() const override { return isRate_; }
    bool isTest() const override { return isTestMode; }
    bool isTestMode = false;

private:
    std::vector<std::string>& calls_;
    int interstitialAds_ = 0, numberAds_ = 0;
    bool isRate_ = false;
};

class AdsTest : public vel::test::EngineTest {
protected:
    static constexpr double kLoad = 0.2, kAd = 0.5, kLate = 0.2, kGrace = 1.0;

    AdsTest() {
        vel::Settings& settings = vel::Settings::Current();
        settings.Set("adRewardGraceSeconds", kGrace);
        settings.Set("adMediationPlatform", "test_platform");
        vel::AdSimulatorOptions options = sim().Options();
        options.loadDelaySeconds = kLoad;
        options.adSeconds = kAd;
        options.lateRewardSeconds = kLate;
        options.fillRate = 1;
        options.rewardedScript.clear();
        options.interstitialScript.clear();
        sim().SetOptions(options);
        auto analytics = std::make_unique<RecordingAnalytics>(calls_);
        analytics_ = analytics.get();
        AdsAnalytics::Set(std::move(analytics));
    }
    vel::AdNetworkSimulator& sim() { return vel::AdNetworkSimulator::Current(); }
    /// Runs frames for `seconds`, letting the SDK's thread catch up after each one, so that an
    /// event raised at a moment reaches the service before the next frame.
    void Run(double seconds) {
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine().Tick();
            ASSERT_TRUE(sim().WaitDelivered());
        }
    }
    std::vector<std::string> calls_;
    RecordingAnalytics* analytics_ = nullptr;
};

}  // namespace ads_test
