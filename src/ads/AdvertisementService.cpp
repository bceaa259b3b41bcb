/*
 * Connects the game's ad requests to the mediation SDK and brings the SDK's answers back as
 * callbacks. OnAwake has to run first, because it fills the SDK pointer that Init, LoadAds and the
 * show calls use without a test; LoadAds then attaches the event handlers. ShowVideo stores three
 * callbacks and moves the video to Requested; events carry it to Open, perhaps to
 * AwaitingLateReward, and back to None when one callback is taken. Interstitials have no such
 * state: clearing their pair of callbacks is what ends a request. The callbacks and the video
 * state are shared by the main and SDK threads under actionsMutex_.
 */
#include "ads/AdvertisementService.h"

#include <algorithm>

#include "ads/AdsAnalytics.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/app/Settings.h"
#include "platform/core/Log.h"
#include "platform/core/ReactiveTimers.h"
#include "platform/core/Registry.h"

using vel::AdError;
using vel::Log;

VEL_REGISTER_COMPONENT(AdvertisementService);

// Caches what the other methods need, so handlers on the SDK's thread read plain members instead
// of looking up settings or the engine. IsReadyVideo and OnApplicationPause test sdk_ and so
// tolerate a call before this one.
void AdvertisementService::OnAwake() {
    AdvertisementManager::OnAwake();
    vel::Settings& settings = vel::Settings::Current();
    adPlatform_ = settings.GetString("adMediationPlatform");
    // Replaces the 1.0 default of the header. Zero or less turns the wait off: a close without a
    // reward then counts as skipped at once.
    rewardGraceSeconds_ = settings.GetDouble("adRewardGraceSeconds");
    sdk_ = &vel::AdMediationSdk::Current();
    analytics_ = &vel::AnalyticsSdk::Current();
    engine_ = &engine();
    // Copied into tasks posted from the SDK's thread, which ask it for the service when they run
    // instead of holding a bare pointer.
    self_ = vel::Ref<AdvertisementService>(this);
}

void AdvertisementService::OnDestroy() {
    AdvertisementManager::OnDestroy();
    // Each returns once its handler is no longer running on the SDK's thread.
    for (auto& unsubscribe : unsubscribe_) unsubscribe();
    // The stored closures refer to the SDK's event objects, so they are dropped once used and
    // cannot unsubscribe the same id twice.
    unsubscribe_.clear();
}

// ---------------------------------------------------------------- start-up

void AdvertisementService::Init() {
    // The start-up sequence runs again after a language change: the SDK starts once.
    if (sdkStarted_) return;
    sdkStarted_ = true;
    Log::Info("AdvertisementService: validating the ad SDK integration");
    sdk_->ValidateIntegration();
    Log::Info("AdvertisementService: ad SDK version " + sdk_->Version());
    sdk_->Init(appKeyAndroid);
}

// Binds a member function to an SDK event and stores the matching undo step for OnDestroy. The
// closure keeps a reference to the event, not a copy, so the event must outlive the subscription.
// The template can be defined here rather than in the header because LoadAds is its only user.
template <class... A, class F>
void AdvertisementService::Subscribe(vel::AdEvent<A...>& event, F handler) {
    auto id = event.Subscribe([this, handler](const A&... args) { (this->*handler)(args...); });
    unsubscribe_.push_back([&event, id] { event.Unsubscribe(id); });
}

// The exchange lets just the first call through; a second round of subscriptions would run every
// handler twice per event. The same flag opens IsLoadedInterstitial and RequestInterstitial, which
// do nothing with the SDK before it is set.
void AdvertisementService::LoadAds() {
    if (_isInit.exchange(true)) return;
    vel::AdMediationEvents& e = sdk_->Events();
    using S = AdvertisementService;
    Subscribe(e.onRewardedVideoAdOpened, &S::RewardedVideoAdOpenedEvent);
    Subscribe(e.onRewardedVideoAdClosed, &S::RewardedVideoAdClosedEvent);
    Subscribe(e.onRewardedVideoAvailabilityChanged, &S::RewardedVideoAvailabilityChangedEvent);
    Subscribe(e.onRewardedVideoAdStarted, &S::RewardedVideoAdStartedEvent);
    Subscribe(e.onRewardedVideoAdEnded, &S::RewardedVideoAdEndedEvent);
    Subscribe(e.onRewardedVideoAdRewarded, &S::RewardedVideoAdRewardedEvent);
    Subscribe(e.onRewardedVideoAdShowFailed, &S::RewardedVideoAdShowFailedEvent);
    Subscribe(e.onRewardedVideoAdClicked, &S::RewardedVideoAdClickedEvent);
    Subscribe(e.onRewardedVideoAdOpenedDemandOnly, &S::RewardedVideoAdOpenedDemandOnlyEvent);
    Subscribe(e.onRewardedVideoAdClosedDemandOnly, &S::RewardedVideoAdClosedDemandOnlyEvent);
    Subscribe(e.onRewardedVideoAdLoadedDemandOnly, &S::RewardedVideoAdLoadedDemandOnlyEvent);
    Subscribe(e.onRewardedVideoAdRewardedDemandOnly, &S::RewardedVideoAdRewardedDemandOnlyEvent);
    Subscribe(e.onRewardedVideoAdShowFailedDemandOnly, &S::RewardedVideoAdShowFailedDemandOnlyEvent);
    Subscribe(e.onRewardedVideoAdClickedDemandOnly, &S::RewardedVideoAdClickedDemandOnlyEvent);
    Subscribe(e.onRewardedVideoAdLoadFailedDemandOnly, &S::RewardedVideoAdLoadFailedDemandOnlyEvent);
    Subscribe(e.onInterstitialAdReady, &S::InterstitialAdReadyEvent);
    Subscribe(e.onInterstitialAdLoadFailed, &S::InterstitialAdLoadFailedEvent);
    Subscribe(e.onInterstitialAdShowSucceeded, &S::InterstitialAdShowSucceededEvent);
    Subscribe(e.onInterstitialAdShowFailed, &S::InterstitialAdShowFailedEvent);
    Subscribe(e.onInterstitialAdClicked, &S::InterstitialAdClickedEvent);
    Subscribe(e.onInterstitialAdOpened, &S::InterstitialAdOpenedEvent);
    Subscribe(e.onInterstitialAdClosed, &S::InterstitialAdClosedEvent);
    Subscribe(e.onInterstitialAdReadyDemandOnly, &S::InterstitialAdReadyDemandOnlyEvent);
    Subscribe(e.onInterstitialAdLoadFailedDemandOnly, &S::InterstitialAdLoadFailedDemandOnlyEvent);
    Subscribe(e.onInterstitialAdShowFailedDemandOnly, &S::InterstitialAdShowFailedDemandOnlyEvent);
    Subscribe(e.onInterstitialAdClickedDemandOnly, &S::InterstitialAdClickedDemandOnlyEvent);
    Subscribe(e.onInterstitialAdOpenedDemandOnly, &S::InterstitialAdOpenedDemandOnlyEvent);
    Subscribe(e.onInterstitialAdClosedDemandOnly, &S::InterstitialAdClosedDemandOnlyEvent);
    // The six banner handlers have empty bodies in the header, so these subscriptions have no
    // effect beyond the call itself.
    Subscribe(e.onBannerAdLoaded, &S::BannerAdLoadedEvent);
    Subscribe(e.onBannerAdLoadFailed, &S::BannerAdLoadFailedEvent);
    Subscribe(e.onBannerAdClicked, &S::BannerAdClickedEvent);
    Subscribe(e.onBannerAdScreenPresented, &S::BannerAdScreenPresentedEvent);
    Subscribe(e.onBannerAdScreenDismissed, &S::BannerAdScreenDismissedEvent);
    Subscribe(e.onBannerAdLeftApplication, &S::BannerAdLeftApplicationEvent);
    Subscribe(e.onImpressionSuccess, &S::ImpressionSuccessEvent);
}

// ---------------------------------------------------------------- requests (main thread)

bool AdvertisementService::IsReadyVideo() const { return sdk_ && sdk_->IsRewardedVideoAvailable(); }

// A query with a side effect: when nothing is ready, it starts a load and sends an "ad_retry"
// event, so a caller that polls it does both on each miss. The SDK is asked again at the end, so
// the answer reflects the state after the load request.
bool AdvertisementService::IsLoadedInterstitial() {
    if (!_isInit) return false;
    if (!sdk_->IsInterstitialReady()) {
        RequestInterstitial();
        AdsAnalytics::Current().EventAdsCheck("ad_retry", "", "");
    }
    return sdk_->IsInterstitialReady();
}

void AdvertisementService::ShowVideo(Action finished, Action failed, Action skipped) {
    {
        std::lock_guard lock(actionsMutex_);
        // Callbacks left from an earlier request that never reached an outcome are replaced here
        // without being run.
        _finishVideo = std::move(finished);
        _failVideo = std::move(failed);
        _skipVideo = std::move(skipped);
        _isAdsRewarded = false;
        videoState_ = VideoState::Requested;
        // The new number makes a late-reward timer of the previous video recognise that it is out
        // of date.
        ++video_;
    }
    // Called after the lock is released: if the SDK raised an event from inside this call, its
    // handler would lock the same non-recursive mutex. The callbacks are already in place by then,
    // so even an immediate failure event finds them.
    sdk_->ShowRewardedVideo();
}

void AdvertisementService::RequestInterstitial() {
    if (_isInit) sdk_->LoadInterstitial();
}

void AdvertisementService::ShowInterstitial(Action success, Action failed) {
    Log::Info("Check show Inter");
    {
        // Stored before the SDK is told to show, since the success or failure event may arrive on
        // the other thread before ShowInterstitial returns.
        std::lock_guard lock(actionsMutex_);
        interSuccess = std::move(success);
        interFail = std::move(failed);
    }
    if (sdk_->IsInterstitialReady()) {
        Log::Info("Show Inter");
        sdk_->ShowInterstitial();
    }
}

void AdvertisementService::LoadBanner() { sdk_->LoadBanner(vel::BannerSize::Smart, vel::BannerPosition::Bottom); }

void AdvertisementService::DestroyBanner() { sdk_->DestroyBanner(); }

void AdvertisementService::OnApplicationPause(bool isPaused) {
    if (sdk_) sdk_->OnApplicationPause(isPaused);
}

// ---------------------------------------------------------------- taking an outcome

AdvertisementService::Action AdvertisementService::TakeVideoOutcome(Action AdvertisementService::*which,
                                                                   std::initializer_list<VideoState> accepted) {
    std::lock_guard lock(actionsMutex_);
    // The state test and the taking share one lock, so of two competing events one wins. After a
    // reward has taken _finishVideo the state is None, and a second reward or a show failure gets
    // an empty action here.
    if (std::find(accepted.begin(), accepted.end(), videoState_) == accepted.end()) return nullptr;
    Action taken = std::move(this->*which);
    // Clearing all three keeps a finished video from also being reported as failed or skipped. It
    // also empties the moved-from member, whose content after a move is not otherwise guaranteed.
    _finishVideo = nullptr;
    _failVideo = nullptr;
    _skipVideo = nullptr;
    videoState_ = VideoState::None;
    return taken;
}

// Works without a state check: the first outcome empties both callbacks, and a later event gets an
// empty action, which the callers test before running it.
AdvertisementService::Action AdvertisementService::TakeInterstitialOutcome(Action AdvertisementService::*which) {
    std::lock_guard lock(actionsMutex_);
    Action taken = std::move(this->*which);
    interSuccess = nullptr;
    interFail = nullptr;
    return taken;
}

// Runs on the main thread, posted by the close handler, so the wait is counted from the moment
// this task runs and not from the close itself. AddTo ties the timer to the service, which the
// bare `this` in the callback relies on.
void AdvertisementService::StartLateRewardWait(std::uint64_t video) {
    vel::Observable::Timer(rewardGraceSeconds_, [this, video] { EndLateRewardWait(video); }).AddTo(*this);
}

void AdvertisementService::EndLateRewardWait(std::uint64_t video) {
    Action skip;
    {
        std::lock_guard lock(actionsMutex_);
        // Three cases leave everything alone. If video 4 closes and video 5 is requested during
        // the wait, the timer of 4 sees video_ at 5 and does not touch the callbacks of 5. If the
        // reward was already taken, the state is no longer AwaitingLateReward. If the flag is set
        // but the state has not changed yet, the reward handler is between its two steps and will
        // take the callback itself.
        if (video != video_ || videoState_ != VideoState::AwaitingLateReward || _isAdsRewarded) return;
        skip = std::move(_skipVideo);
        _finishVideo = nullptr;
        _failVideo = nullptr;
        videoState_ = VideoState::None;
    }
    Log::Info("AdvertisementService: no reward came after the close; the video counts as skipped");
    if (skip) skip();
}

// ---------------------------------------------------------------- rewarded video events

void AdvertisementService::RewardedVideoAdOpenedEvent() {
    // Needed although ShowVideo clears it too: a late reward of an earlier video that arrives
    // while this one is still Requested sets the flag but takes nothing. Left set, it would make
    // the close of this video look paid, with neither a wait nor a skip.
    _isAdsRewarded = false;
    {
        std::lock_guard lock(actionsMutex_);
        // Only a requested video can open; a stray open event leaves None and AwaitingLateReward
        // as they are.
        if (videoState_ == VideoState::Requested) videoState_ = VideoState::Open;
    }
    Log::Info("RewardedVideoAdOpenedEvent");
}

void AdvertisementService::RewardedVideoAdRewardedEvent(const vel::AdPlacement& placement) {
    Log::Infof("RewardedVideoAdRewardedEvent: {} {}", placement.rewardAmount, placement.rewardName);
    // Set before the callback is taken, so a timer that expires between the two steps on the main
    // thread sees the flag and leaves the outcome to this handler.
    _isAdsRewarded = true;
    // A reward during the wait after the close still pays: the network sent it late.
    if (Action finish = TakeVideoOutcome(&AdvertisementService::_finishVideo,
                                         {VideoState::Open, VideoState::AwaitingLateReward}))
        finish();
}

// After a reward there is nothing left to do but log. Otherwise an open video either starts the
// wait or, without a grace period, is skipped right away.
void AdvertisementService::RewardedVideoAdClosedEvent() {
    if (!_isAdsRewarded) {
        std::uint64_t video = 0;
        bool wait = false;
        {
            std::lock_guard lock(actionsMutex_);
            if (videoState_ == VideoState::Open && rewardGraceSeconds_ > 0) {
                videoState_ = VideoState::AwaitingLateReward;
                // Copied under the lock, so the posted task carries the number of the video that
                // closed even if ShowVideo raises video_ before it runs.
                video = video_;
                wait = true;
            }
        }
        if (wait) {
            // The timer belongs to the main thread; the service may be gone by the time it gets there.
            engine_->Post([self = self_, video] {
                if (AdvertisementService* service = self.get()) service->StartLateRewardWait(video);
            });
        } else if (Action skip = TakeVideoOutcome(&AdvertisementService::_skipVideo, {VideoState::Open})) {
            // This skip runs on the SDK's thread, while the one after a wait runs on the main
            // thread; the callback has to suit both.
            skip();
        }
    }
    Log::Info("RewardedVideoAdClosedEvent");
}

void AdvertisementService::RewardedVideoAdShowFailedEvent(const AdError& error) {
    Log::Infof("RewardedVideoAdShowFailedEvent: code {}, description {}", error.code, error.description);
    // A show can fail before the open event, so Requested is accepted too. AwaitingLateReward is
    // not: that video was already shown and closed, and its outcome is a reward or a skip.
    if (Action fail = TakeVideoOutcome(&AdvertisementService::_failVideo, {VideoState::Requested, VideoState::Open}))
        fail();
}

// Only logged, since IsReadyVideo asks the SDK each time and keeps no copy of the availability.
void AdvertisementService::RewardedVideoAvailabilityChangedEvent(bool available) {
    Log::Infof("RewardedVideoAvailabilityChangedEvent: {}", available);
}
void AdvertisementService::RewardedVideoAdStartedEvent() { Log::Info("RewardedVideoAdStartedEvent"); }
void AdvertisementService::RewardedVideoAdEndedEvent() { Log::Info("RewardedVideoAdEndedEvent"); }
void AdvertisementService::RewardedVideoAdClickedEvent(const vel::AdPlacement& placement) {
    Log::Infof("RewardedVideoAdClickedEvent: {}", placement.placementName);
}

// The DemandOnly handlers, here and among the interstitial events, just log the instance id and
// any error; they never touch the stored callbacks.
void AdvertisementService::RewardedVideoAdOpenedDemandOnlyEvent(const std::string& id) {
    Log::Infof("RewardedVideoAdOpenedDemandOnlyEvent: {}", id);
}
void AdvertisementService::RewardedVideoAdClosedDemandOnlyEvent(const std::string& id) {
    Log::Infof("RewardedVideoAdClosedDemandOnlyEvent: {}", id);
}
void AdvertisementService::RewardedVideoAdLoadedDemandOnlyEvent(const std::string& id) {
    Log::Infof("RewardedVideoAdLoadedDemandOnlyEvent: {}", id);
}
void AdvertisementService::RewardedVideoAdRewardedDemandOnlyEvent(const std::string& id) {
    Log::Infof("RewardedVideoAdRewardedDemandOnlyEvent: {}", id);
}
void AdvertisementService::RewardedVideoAdShowFailedDemandOnlyEvent(const std::string& id, const AdError& error) {
    Log::Infof("RewardedVideoAdShowFailedDemandOnlyEvent: {}, code {}, description {}", id, error.code,
               error.description);
}
void AdvertisementService::RewardedVideoAdClickedDemandOnlyEvent(const std::string& id) {
    Log::Infof("RewardedVideoAdClickedDemandOnlyEvent: {}", id);
}
void AdvertisementService::RewardedVideoAdLoadFailedDemandOnlyEvent(const std::string& id, const AdError& error) {
    Log::Infof("RewardedVideoAdLoadFailedDemandOnlyEvent: {}, code {}, description {}", id, error.code,
               error.description);
}

// ---------------------------------------------------------------- interstitial events

void AdvertisementService::InterstitialAdShowSucceededEvent() {
    Log::Info("InterstitialAdShowSucceededEvent");
    // Success is reported when the ad appears, not when the player closes it.
    if (Action success = TakeInterstitialOutcome(&AdvertisementService::interSuccess)) success();
}

void AdvertisementService::InterstitialAdShowFailedEvent(const AdError& error) {
    Log::Infof("InterstitialAdShowFailedEvent: code {}, description {}", error.code, error.description);
    if (Action fail = TakeInterstitialOutcome(&AdvertisementService::interFail)) fail();
}

void AdvertisementService::InterstitialAdClosedEvent() {
    // Loads the next ad as soon as one is closed, so it has the time until the next show to
    // arrive.
    RequestInterstitial();
    Log::Info("InterstitialAdClosedEvent");
}

void AdvertisementService::InterstitialAdReadyEvent() { Log::Info("InterstitialAdReadyEvent"); }
// Does not retry by itself; the next IsLoadedInterstitial call that finds nothing ready asks for
// another load.
void AdvertisementService::InterstitialAdLoadFailedEvent(const AdError& error) {
    Log::Infof("InterstitialAdLoadFailedEvent: code {}, description {}", error.code, error.description);
}
void AdvertisementService::InterstitialAdClickedEvent() { Log::Info("InterstitialAdClickedEvent"); }
void AdvertisementService::InterstitialAdOpenedEvent() { Log::Info("InterstitialAdOpenedEvent"); }

void AdvertisementService::InterstitialAdReadyDemandOnlyEvent(const std::string& id) {
    Log::Infof("InterstitialAdReadyDemandOnlyEvent: {}", id);
}
void AdvertisementService::InterstitialAdLoadFailedDemandOnlyEvent(const std::string& id, const AdError& error) {
    Log::Infof("InterstitialAdLoadFailedDemandOnlyEvent: {}, code {}, description {}", id, error.code,
               error.description);
}
void AdvertisementService::InterstitialAdShowFailedDemandOnlyEvent(const std::string& id, const AdError& error) {
    Log::Infof("InterstitialAdShowFailedDemandOnlyEvent: {}, code {}, description {}", id, error.code,
               error.description);
}
void AdvertisementService::InterstitialAdClickedDemandOnlyEvent(const std::string& id) {
    Log::Infof("InterstitialAdClickedDemandOnlyEvent: {}", id);
}
void AdvertisementService::InterstitialAdOpenedDemandOnlyEvent(const std::string& id) {
    Log::Infof("InterstitialAdOpenedDemandOnlyEvent: {}", id);
}
void AdvertisementService::InterstitialAdClosedDemandOnlyEvent(const std::string& id) {
    Log::Infof("InterstitialAdClosedDemandOnlyEvent: {}", id);
}

// ---------------------------------------------------------------- revenue

void AdvertisementService::ImpressionSuccessEvent(const std::shared_ptr<const vel::ImpressionData>& impressionData) {
    Log::Info("ImpressionSuccessEvent: " + (impressionData ? impressionData->ToString() : std::string("no data")));
    // The test is for presence, not size: an impression without a revenue value is only logged,
    // while a value of 0 is still sent.
    if (!impressionData || !impressionData->revenue) return;
    // adPlatform_ needs no lock on this thread, because it is written only in OnAwake, before
    // LoadAds subscribes this handler.
    analytics_->LogEvent("ad_impression", {
                                              {"ad_platform", adPlatform_},
                                              {"ad_source", impressionData->adNetwork},
                                              {"ad_unit_name", impressionData->adUnit},
                                              {"ad_format", impressionData->instanceName},
                                              {"currency", "USD"},
                                              {"value", *impressionData->revenue},
                                          });
}
