#pragma once
// The game's one entry point for advertising: when an interstitial may show, how a rewarded video
// pays, the banner, and the store page. Outcomes of the ad network service arrive from the SDK's
// thread; the entry points only post them to the main thread, where they run one frame later.
//
// Each show request keeps its own pending actions, and the entry points handed to the network
// service name the request they belong to: an interstitial's outcome never runs a video's actions,
// and an outcome of a request that a newer one of its kind has replaced runs nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "analytics/AdsType.h"

#include "frame/SingletonMonoDontDestroy.h"
#include "platform/core/ReactiveTimers.h"

class AdsManager : public SingletonMonoDontDestroy<AdsManager> {
public:
    using Action = std::function<void()>;
    /// Real seconds without interstitials after a rewarded video has paid.
    static constexpr double kInterstitialBlockSeconds = 10;

    /// One show request: its kind, its number, and the responses its outcome may run.
    struct AdsRequest {
        AdsType kind = AdsType::Rewarded;
        std::uint64_t id = 0;  // 0: none
    };
    struct PendingAds {
        std::uint64_t id = 0;  // the request these belong to; 0: nothing pending
        Action finishAds, failedAds, skipAds;
    };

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

    // Outcome entry points of one request, handed to the network service; safe from any thread.
    void AdCallBackSuccessHandle(AdsRequest request);
    void AdFailedCallBackHandle(AdsRequest request);
    void AdSkipCallBackHandle(AdsRequest request);

    /// The request of `kind` whose outcome is awaited (id 0 when none).
    AdsRequest Pending(AdsType kind) const { return {kind, Slot(kind).id}; }

protected:
    void OnAwake() override;

private:
    void RewardedSuccess(const std::string& location, const std::string& buttonName, const Action& finishVideo);
    AdsRequest NewRequest(AdsType kind, PendingAds actions);
    PendingAds& Slot(AdsType kind) { return kind == AdsType::Rewarded ? rewarded_ : interstitial_; }
    const PendingAds& Slot(AdsType kind) const { return kind == AdsType::Rewarded ? rewarded_ : interstitial_; }
    void PostOutcome(AdsRequest request, Action PendingAds::*which);
    void RunOutcome(AdsRequest request, Action PendingAds::*which);

    PendingAds interstitial_, rewarded_;
    std::uint64_t lastRequest_ = 0;

    vel::Engine* engine_ = nullptr;
    vel::Ref<AdsManager> self_;
};
