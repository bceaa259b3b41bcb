#pragma once
// The game's one entry point for advertising: when an interstitial may show, how a rewarded video
// pays, the banner, and the store page. Outcomes of the ad network service arrive from the SDK's
// thread; the entry points only post them to the main thread, where they run one frame later.
#include <functional>
#include <string>

#include "frame/SingletonMonoDontDestroy.h"
#include "platform/core/ReactiveTimers.h"

class AdsManager : public SingletonMonoDontDestroy<AdsManager> {
public:
    using Action = std::function<void()>;
    /// Real seconds without interstitials after a rewarded video has paid.
    static constexpr double kInterstitialBlockSeconds = 10;

    Action finishAds, failedAds, skipAds;
    vel::Subscription IDelayInterstitialAds;
    bool CanWatchInterstitialAds = true;
    bool testMode = false;

    void Fields(vel::FieldVisitor& f) override;
    void Start() override;

    void Init();
    void RequestInterstitial();
    void LoadBannerAds();
    void DestroyBannerAds();
    /// True when an interstitial was requested while one was loaded.
    bool ShowInterstitialAds(const std::string& location, const std::string& buttonName);
    bool HaveAds();
    /// At most one of the three actions runs, one frame after the outcome; none without a video.
    void ShowRewardVideo(const std::string& location, const std::string& buttonName, Action finishVideo,
                         Action failedVideo, Action skippedVideo);
    void TrackingTotalAds();
    void RateApp();
    void RewardAdsClick() {}

    // Outcome entry points, handed to the network service; safe from any thread.
    void AdCallBackSuccessHandle();
    void AdFailedCallBackHandle();
    void AdSkipCallBackHandle();

protected:
    void OnAwake() override;

private:
    void RewardedSuccess(const std::string& location, const std::string& buttonName, const Action& finishVideo);
    void PostOutcome(Action AdsManager::*which);
    void RunOutcome(Action AdsManager::*which);

    vel::Engine* engine_ = nullptr;
    vel::Ref<AdsManager> self_;
};
