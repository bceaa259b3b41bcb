#pragma once
// The ad-mediation SDK the game reaches the ad network through: interstitials, rewarded videos,
// a banner and impression revenue. Every call is thread-safe and returns at once; what happens to
// an ad arrives later as events, raised ON THE SDK'S OWN THREAD: hand the work to the main thread
// yourself (Engine::Post). The current engine's SDK is served by AdNetworkSimulator.
#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"

namespace vel {

/// Every event the SDK raises. The demand-only events carry the instance id of the network.
struct AdMediationEvents {
    // rewarded video
    AdEvent<> onRewardedVideoAdOpened;
    AdEvent<> onRewardedVideoAdClosed;
    AdEvent<bool> onRewardedVideoAvailabilityChanged;
    AdEvent<> onRewardedVideoAdStarted;
    AdEvent<> onRewardedVideoAdEnded;
    AdEvent<AdPlacement> onRewardedVideoAdRewarded;
    AdEvent<AdError> onRewardedVideoAdShowFailed;
    AdEvent<AdPlacement> onRewardedVideoAdClicked;
    // rewarded video, demand-only instances
    AdEvent<std::string> onRewardedVideoAdOpenedDemandOnly;
    AdEvent<std::string> onRewardedVideoAdClosedDemandOnly;
    AdEvent<std::string> onRewardedVideoAdLoadedDemandOnly;
    AdEvent<std::string> onRewardedVideoAdRewardedDemandOnly;
    AdEvent<std::string, AdError> onRewardedVideoAdShowFailedDemandOnly;
    AdEvent<std::string> onRewardedVideoAdClickedDemandOnly;
    AdEvent<std::string, AdError> onRewardedVideoAdLoadFailedDemandOnly;
    // interstitial
    AdEvent<> onInterstitialAdReady;
    AdEvent<AdError> onInterstitialAdLoadFailed;
    AdEvent<> onInterstitialAdShowSucceeded;
    AdEvent<AdError> onInterstitialAdShowFailed;
    AdEvent<> onInterstitialAdClicked;
    AdEvent<> onInterstitialAdOpened;
    AdEvent<> onInterstitialAdClosed;
    // interstitial, demand-only instances
    AdEvent<std::string> onInterstitialAdReadyDemandOnly;
    AdEvent<std::string, AdError> onInterstitialAdLoadFailedDemandOnly;
    AdEvent<std::string, AdError> onInterstitialAdShowFailedDemandOnly;
    AdEvent<std::string> onInterstitialAdClickedDemandOnly;
    AdEvent<std::string> onInterstitialAdOpenedDemandOnly;
    AdEvent<std::string> onInterstitialAdClosedDemandOnly;
    // banner
    AdEvent<> onBannerAdLoaded;
    AdEvent<AdError> onBannerAdLoadFailed;
    AdEvent<> onBannerAdClicked;
    AdEvent<> onBannerAdScreenPresented;
    AdEvent<> onBannerAdScreenDismissed;
    AdEvent<> onBannerAdLeftApplication;
    // revenue; null when the network sent no data
    AdEvent<std::shared_ptr<const ImpressionData>> onImpressionSuccess;
};

class AdMediationSdk {
public:
    virtual ~AdMediationSdk() = default;
    AdMediationSdk(const AdMediationSdk&) = delete;
    AdMediationSdk& operator=(const AdMediationSdk&) = delete;

    /// The current engine's SDK (the simulator), made on first use from the settings.
    static AdMediationSdk& Current();

    /// Writes the SDK's own integration check to the log.
    virtual void ValidateIntegration() = 0;
    virtual std::string Version() const = 0;
    /// Starts the SDK for the application. The key is a credential: it is never logged.
    virtual void Init(const std::string& appKey) = 0;

    /// An interstitial is loaded and can be shown now.
    virtual bool IsInterstitialReady() const = 0;
    /// Starts loading one: onInterstitialAdReady or onInterstitialAdLoadFailed follows.
    virtual void LoadInterstitial() = 0;
    /// Shows the loaded interstitial; without one, onInterstitialAdShowFailed follows.
    virtual void ShowInterstitial() = 0;

    /// A rewarded video can be shown now; the SDK loads them by itself after Init.
    virtual bool IsRewardedVideoAvailable() const = 0;
    /// Shows one; without one, onRewardedVideoAdShowFailed follows.
    virtual void ShowRewardedVideo() = 0;

    /// Loads and shows a banner: onBannerAdLoaded or onBannerAdLoadFailed follows.
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DestroyBanner() = 0;

    virtual void OnApplicationPause(bool paused) = 0;

    AdMediationEvents& Events() { return events_; }

protected:
    AdMediationSdk() = default;

private:
    AdMediationEvents events_;
};

}  // namespace vel
