#pragma once
// The ad network service on the ad-mediation SDK. Turns each rewarded video and each interstitial
// into at most one outcome for the ads manager, keeps an interstitial loaded, and sends impression
// revenue straight to the analytics SDK.
//
// SDK events arrive on the SDK's thread. The handlers only flip flags and take a stored action:
// a request's actions are taken and cleared in one locked step, so an outcome runs once, and the
// one taken is run after the lock is released (the ads manager's entry points only post to the
// main thread). A video closed before its reward waits `adRewardGraceSeconds` of real time for a
// late reward before it counts as skipped.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ads/AdvertisementManager.h"
#include "platform/ads/AdMediationSdk.h"

namespace vel {
class AnalyticsSdk;
}

class AdvertisementService : public AdvertisementManager {
public:
    void Init() override;
    void LoadAds() override;
    bool IsReadyVideo() const override;
    bool IsLoadedInterstitial() override;
    void ShowVideo(Action finished, Action failed, Action skipped) override;
    void RequestInterstitial() override;
    void ShowInterstitial(Action success, Action failed) override;
    void LoadBanner() override;
    void DestroyBanner() override;

    void OnApplicationPause(bool isPaused) override;
    void OnDestroy() override;

    // SDK event handlers (the SDK's thread).
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const vel::AdPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const vel::AdError& error);
    void RewardedVideoAdClickedEvent(const vel::AdPlacement& placement);
    void RewardedVideoAdOpenedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdClosedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdLoadedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdRewardedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdShowFailedDemandOnlyEvent(const std::string& instanceId, const vel::AdError& error);
    void RewardedVideoAdClickedDemandOnlyEvent(const std::string& instanceId);
    void RewardedVideoAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const vel::AdError& error);
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const vel::AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const vel::AdError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void InterstitialAdReadyDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdLoadFailedDemandOnlyEvent(const std::string& instanceId, const vel::AdError& error);
    void InterstitialAdShowFailedDemandOnlyEvent(const std::string& instanceId, const vel::AdError& error);
    void InterstitialAdClickedDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdOpenedDemandOnlyEvent(const std::string& instanceId);
    void InterstitialAdClosedDemandOnlyEvent(const std::string& instanceId);
    void BannerAdLoadedEvent() {}
    void BannerAdLoadFailedEvent(const vel::AdError&) {}
    void BannerAdClickedEvent() {}
    void BannerAdScreenPresentedEvent() {}
    void BannerAdScreenDismissedEvent() {}
    void BannerAdLeftApplicationEvent() {}
    void ImpressionSuccessEvent(const std::shared_ptr<const vel::ImpressionData>& impressionData);

protected:
    void OnAwake() override;

private:
    /// Where the rewarded video being shown stands; a late event of an earlier video finds
    /// nothing to take.
    enum class VideoState { None, Requested, Open, AwaitingLateReward };

    template <class... A, class F> void Subscribe(vel::AdEvent<A...>& event, F handler);
    /// Takes `which` and clears all three video actions, when the video is in one of the states
    /// that accept this outcome.
    Action TakeVideoOutcome(Action AdvertisementService::*which, std::initializer_list<VideoState> accepted);
    Action TakeInterstitialOutcome(Action AdvertisementService::*which);
    void StartLateRewardWait(std::uint64_t video);
    void EndLateRewardWait(std::uint64_t video);

    Action _finishVideo, _failVideo, _skipVideo;
    Action interSuccess, interFail;
    std::atomic<bool> _isInit{false};
    std::atomic<bool> _isAdsRewarded{false};

    std::mutex actionsMutex_;  // the five actions and the video's state
    VideoState videoState_ = VideoState::None;
    std::uint64_t video_ = 0;  // counts ShowVideo requests

    bool sdkStarted_ = false;
    vel::AdMediationSdk* sdk_ = nullptr;
    vel::AnalyticsSdk* analytics_ = nullptr;
    std::string adPlatform_;
    double rewardGraceSeconds_ = 1.0;
    vel::Engine* engine_ = nullptr;
    vel::Ref<AdvertisementService> self_;
    std::vector<std::function<void()>> unsubscribe_;
};
