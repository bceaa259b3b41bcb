/*
 * Turns the game's calls for an ad into numbered requests and brings each outcome back to the main
 * thread. NewRequest stores the actions in the slot for the ad's kind, and the network receives
 * callbacks that carry the kind and number. When one fires, PostOutcome queues it on the engine,
 * and RunOutcome later runs the stored action if the slot still holds that number. A paid video
 * closes interstitials for a time through CanWatchInterstitialAds, while counts and events go to
 * AdsAnalytics.
 */
#include "ads/AdsManager.h"

#include "ads/AdsAnalytics.h"
#include "ads/AdvertisementManager.h"
#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "platform/core/Fields.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "util/Extensions.h"

VEL_REGISTER_COMPONENT(AdsManager);

namespace {
// May be null, so the callers test it; without a network service their calls do nothing.
AdvertisementManager* Network() { return AdvertisementManager::Instance(); }
}  // namespace

// The engine and the reference to this manager are stored now because PostOutcome needs them on
// whichever thread an outcome arrives.
void AdsManager::OnAwake() {
    className = "AdsManager";
    engine_ = &engine();
    self_ = vel::Ref<AdsManager>(this);
}

void AdsManager::Fields(vel::FieldVisitor& f) { f("testMode", testMode); }

void AdsManager::Start() {
    if (AdvertisementManager* network = Network()) network->set_TestMode(testMode);
}

void AdsManager::Init() { RequestInterstitial(); }

void AdsManager::RequestInterstitial() {
    if (AdvertisementManager* network = Network()) network->RequestInterstitial();
}

void AdsManager::LoadBannerAds() {
    if (AdvertisementManager* network = Network()) network->LoadBanner();
}

void AdsManager::DestroyBannerAds() {
    if (AdvertisementManager* network = Network()) network->DestroyBanner();
}

bool AdsManager::HaveAds() {
    AdvertisementManager* network = Network();
    return network && network->IsReadyVideo();
}

bool AdsManager::ShowInterstitialAds(const std::string& location, const std::string& buttonName) {
    AdsAnalytics& analytics = AdsAnalytics::Current();
    // Leaves before any request or event is made, so a blocked or debug-mode call leaves no trace
    // in the analytics.
    if (!CanWatchInterstitialAds || analytics.isTest()) return false;
    AdvertisementManager* network = Network();
    if (!network) return false;
    PendingAds actions;
    // The strings are captured by value because the action runs after this call has returned.
    actions.finishAds = [location, buttonName] {
        AdsAnalytics& a = AdsAnalytics::Current();
        a.EventAdsCheck("ad_interstitial_success", location, buttonName);
        a.SetInterstititialAdsCount(a.interstitialAds() + 1);
    };
    actions.failedAds = [location, buttonName] {
        AdsAnalytics::Current().EventAdsCheck("ad_interstitial_fail", location, buttonName);
    };
    // The request must be stored before the network is asked, so that its outcome finds the slot
    // filled however early it comes.
    AdsRequest request = NewRequest(AdsType::Intersititial, std::move(actions));
    analytics.EventAdsCheck("ad_interstitial_show", location, buttonName);
    network->ShowInterstitial([this, request] { AdCallBackSuccessHandle(request); },
                              [this, request] { AdFailedCallBackHandle(request); });
    if (!network->IsLoadedInterstitial()) return false;
    TrackingTotalAds();
    analytics.EventAdsImpression("show", "Intersititial", "Battle", true, {});
    return true;
}

void AdsManager::ShowRewardVideo(const std::string& location, const std::string& buttonName, Action finishVideo,
                                 Action failedVideo, Action skippedVideo) {
    AdsAnalytics& analytics = AdsAnalytics::Current();
    analytics.EventAdsCheck("ad_rv_click", location, buttonName);
    // The click is already reported by now, so clicks made while no video is ready are still
    // counted; none of the three actions runs.
    if (!HaveAds()) return;
    if (vel::Application::isEditor()) RewardedSuccess(location, buttonName, finishVideo);
    if (analytics.isTest()) {
        if (finishVideo) finishVideo();  // debug mode pays at once: nothing shown, counted, reported or blocked
        return;
    }
    PendingAds actions;
    actions.finishAds = [this, location, buttonName, finishVideo] { RewardedSuccess(location, buttonName, finishVideo); };
    actions.failedAds = [location, buttonName, failedVideo] {
        AdsAnalytics::Current().EventAdsCheck("ad_rv_fail", location, buttonName);
        if (failedVideo) failedVideo();
    };
    // A skipped video has its own event and action, so it neither pays nor counts as a failure.
    actions.skipAds = [location, buttonName, skippedVideo] {
        AdsAnalytics::Current().EventAdsCheck("ad_rv_skip", location, buttonName);
        if (skippedVideo) skippedVideo();
    };
    AdsRequest request = NewRequest(AdsType::Rewarded, std::move(actions));
    Network()->ShowVideo([this, request] { AdCallBackSuccessHandle(request); },
                         [this, request] { AdFailedCallBackHandle(request); },
                         [this, request] { AdSkipCallBackHandle(request); });
}

void AdsManager::RewardedSuccess(const std::string& location, const std::string& buttonName,
                                 const Action& finishVideo) {
    // The block starts first: the caller's action may move on to a level that asks for an
    // interstitial straight away.
    CanWatchInterstitialAds = false;
    // Drops the running timer so that a new reward restarts the block: rewards at 0 s and 6 s
    // reopen interstitials at 16 s, not at 10 s.
    IDelayInterstitialAds.Dispose();
    IDelayInterstitialAds =
        vel::Observable::Timer(kInterstitialBlockSeconds, [this] { CanWatchInterstitialAds = true; }).AddTo(*this);
    if (finishVideo) finishVideo();
    AdsAnalytics& analytics = AdsAnalytics::Current();
    analytics.SetNumberAds(analytics.numberAds() + 1);
    TrackingTotalAds();
    analytics.EventAdsCheck("ad_rv_success", location, buttonName);
}

// Compares the sum of both kinds with exact values: 7 interstitials and 3 videos make 10 and
// report the first milestone, while a sum of 11 reports nothing.
void AdsManager::TrackingTotalAds() {
    AdsAnalytics& analytics = AdsAnalytics::Current();
    int sum = analytics.interstitialAds() + analytics.numberAds();
    if (sum == 10) analytics.AdsComplete10();
    if (sum == 20) analytics.AdsComplete20();
}

void AdsManager::RateApp() {
    AdsAnalytics::Current().SetIsRate(true);
    vel::Application::OpenURL(vel::Settings::Current().GetString("storeAddress") + vel::Application::identifier());
}

// Both kinds draw from one counter, which is raised before use, so the first id is 1 and 0 stays
// free to mean none. If videos 2 and 3 are requested in turn, the slot holds 3 and a late outcome
// of 2 is dropped.
AdsManager::AdsRequest AdsManager::NewRequest(AdsType kind, PendingAds actions) {
    // A newer request of a kind replaces the older one's actions: the older one's outcome, however
    // late, finds nothing of its own.
    actions.id = ++lastRequest_;
    Slot(kind) = std::move(actions);
    return {kind, lastRequest_};
}

void AdsManager::AdCallBackSuccessHandle(AdsRequest request) { PostOutcome(request, &PendingAds::finishAds); }
void AdsManager::AdFailedCallBackHandle(AdsRequest request) { PostOutcome(request, &PendingAds::failedAds); }
void AdsManager::AdSkipCallBackHandle(AdsRequest request) { PostOutcome(request, &PendingAds::skipAds); }

// The member pointer names which of the three actions to run, so success, failure and skip share
// one path.
void AdsManager::PostOutcome(AdsRequest request, Action PendingAds::*which) {
    engine_->Post([self = self_, request, which] {
        // The reference is resolved only on the main thread; if the manager has gone by then, the
        // outcome is dropped.
        if (AdsManager* manager = self.get())
            Extensions::StartDelayMethod(manager, vel::Time::deltaTime(),
                                         [manager, request, which] { manager->RunOutcome(request, which); });
    });
}

void AdsManager::RunOutcome(AdsRequest request, Action PendingAds::*which) {
    PendingAds& slot = Slot(request.kind);
    if (request.id == 0 || slot.id != request.id) return;  // replaced, or its outcome already ran
    // Moved out first, since clearing the slot would destroy the action. Clearing also sets the id
    // to 0, so a second outcome of request 4 compares 0 with 4 and returns.
    Action taken = std::move(slot.*which);
    // Cleared before the taken one runs: it may make the next request of the same kind.
    slot = PendingAds{};
    if (taken) taken();
}
