/*
 * Plays an ad network inside the process. SDK calls change state under stateMutex_ and put future
 * steps into timed_; a frame hook advances the clock now_ and runs the entries that have come due.
 * What happens to an ad becomes a closure in deliveries_, which a separate thread raises one at a
 * time in queue order. Locks nest one way, stateMutex_ before deliveryMutex_, and neither is held
 * by the simulator while handlers run, so handlers may call the SDK again. Drawing works from a
 * copy of the state.
 */
#include "platform/ads/AdNetworkSimulator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "platform/app/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/scene/RenderSystem.h"
#include "platform/text/TextRenderer.h"
#include "platform/ui/UiSystem.h"

namespace vel {
namespace {

constexpr int kOverlayOrder = 1000000;  // above every other overlay: the ad covers the game
const AdPlacement kDefaultPlacement{"DefaultRewardedVideo", "Coins", 1};
// No ads and no fill both carry 509, and the two show failures below both carry 520, so a handler
// can tell the members of a pair apart only by text or by event.
const AdError kNoAds{509, "Show Fail - No ads to show"};
const AdError kNoFill{509, "Load Fail - No Fill"};
const AdError kNotInitialized{510, "Load Fail - the SDK is not initialized"};
const AdError kPlaybackFailed{520, "Show Fail - the ad could not be played"};
const AdError kAdShowing{520, "Show Fail - another ad is showing"};

// Accepts exactly nine characters from 0-9 and a-f: "12ab34cd5" passes, while "12AB34CD5" fails on
// its capitals and an eight-character key on its length.
bool IsAppKey(const std::string& key) {
    return key.size() == 9 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

struct AdSimulatorSlot {
    std::unique_ptr<AdNetworkSimulator> simulator;
};

}  // namespace

AdMediationSdk& AdMediationSdk::Current() { return AdNetworkSimulator::Current(); }

AdNetworkSimulator& AdNetworkSimulator::Current() {
    Engine& engine = Engine::Current();
    // The render system and the settings must be older statics, so they outlive the simulator.
    RenderSystem::Of(engine);
    // The constructor registers a cover with the UI system and the destructor removes it, so the
    // UI system too has to exist first and go last.
    UiSystem::Of(engine);
    Settings& settings = Settings::Current();
    AdSimulatorSlot& slot = engine.Static<AdSimulatorSlot>();
    // The settings are read only when the simulator is made; later changes to its options go
    // through SetOptions.
    if (!slot.simulator) slot.simulator = std::make_unique<AdNetworkSimulator>(engine, AdSimulatorOptions::FromSettings(settings));
    return *slot.simulator;
}

AdNetworkSimulator::AdNetworkSimulator(Engine& engine, AdSimulatorOptions options)
    : engine_(engine), render_(RenderSystem::Of(engine)), options_(std::move(options)) {
    // A non-zero seed makes the fill draws repeatable from run to run; 0 asks the system for a
    // fresh seed.
    random_.seed(options_.seed != 0 ? options_.seed : std::random_device{}());
    hook_ = engine_.AddPhaseHook(FramePhase::ReactiveTimers, [this] { Step(); });
    overlay_ = render_.AddOverlay(kOverlayOrder, [this](RenderContext& context) { Draw(context); });
    // A drawn ad covers the game: presses on it reach neither the interface nor the world.
    cover_ = UiSystem::Of(engine_).AddCover([this] {
        // stateMutex_ is not recursive, so code that already holds it must not cause this check to
        // run.
        std::lock_guard lock(stateMutex_);
        return showing_.has_value() && render_.device() != nullptr;
    });
    // Started last: if an earlier registration throws, there is no running thread yet whose
    // std::thread object would end the process when destroyed.
    delivery_ = std::thread([this] { DeliveryLoop(); });
}

AdNetworkSimulator::~AdNetworkSimulator() {
    {
        // The flag is set under the mutex the delivery thread waits with, so the thread cannot
        // check it, miss the change and then sleep through the wake-up.
        std::lock_guard lock(deliveryMutex_);
        stopping_ = true;
    }
    deliveryWake_.notify_all();
    // A handler may still be running and using this object, so the thread is joined before
    // anything is taken apart. For the same reason the simulator must not be destroyed from a
    // handler: a thread cannot join itself.
    delivery_.join();
    engine_.RemovePhaseHook(hook_);
    render_.RemoveOverlay(overlay_);
    UiSystem::Of(engine_).RemoveCover(cover_);
    // Textures are destroyed only when the current device is the one that made them; handles from
    // another device mean nothing to this one.
    if (RenderDevice* device = render_.device(); device && device == textDevice_)
        for (auto& [text, texture] : textTextures_) device->DestroyTexture(texture);
}

// ---------------------------------------------------------------- SDK calls

void AdNetworkSimulator::ValidateIntegration() {
    Log::Info("ad simulator: integration is valid (in-process simulated network, no adapters to check)");
}

std::string AdNetworkSimulator::Version() const { return "velmora-adsim 1.0"; }

// A rejected key leaves initialized_ false, so a later call with a well-formed key still works.
// Success starts the first rewarded load; interstitials and banners wait for their own load calls.
void AdNetworkSimulator::Init(const std::string& appKey) {
    std::lock_guard lock(stateMutex_);
    if (initialized_) {
        Log::Warning("ad simulator: already initialized; a second Init changes nothing");
        return;
    }
    // The key is a credential: say what is wrong with it, never what it is.
    if (!IsAppKey(appKey)) {
        Log::Error("ad simulator: the application key (setting \"adAppKey\") must be 9 lower-case hexadecimal "
                   "characters; no ad will load");
        return;
    }
    initialized_ = true;
    Log::Info("ad simulator: initialized");
    StartRewardedLoad();
}

bool AdNetworkSimulator::IsInterstitialReady() const {
    std::lock_guard lock(stateMutex_);
    return interstitialReady_;
}

void AdNetworkSimulator::LoadInterstitial() {
    std::lock_guard lock(stateMutex_);
    // Counts each call, including those refused before Init and those that start no new load.
    ++interstitialLoadRequests_;
    if (!initialized_) {
        Queue([](AdMediationEvents& e) { e.onInterstitialAdLoadFailed.Raise(kNotInitialized); });
        return;
    }
    // Such a repeated call queues no event of its own. During a load, the caller hears the result
    // of the load already running.
    if (interstitialReady_ || interstitialLoading_) return;  // one interstitial at a time
    interstitialLoading_ = true;
    // The entry runs inside StepLocked with stateMutex_ held, so it touches the fields directly;
    // calling a public method that locks would deadlock.
    After(options_.loadDelaySeconds, [this] {
        interstitialLoading_ = false;
        if (Fills()) {
            interstitialReady_ = true;
            Queue([](AdMediationEvents& e) { e.onInterstitialAdReady.Raise(); });
        } else {
            Queue([](AdMediationEvents& e) { e.onInterstitialAdLoadFailed.Raise(kNoFill); });
        }
    });
}

void AdNetworkSimulator::ShowInterstitial() {
    std::lock_guard lock(stateMutex_);
    // interstitialOpening_ counts as showing, so neither a second interstitial nor a rewarded
    // video can slip in between this call and the frame that opens the ad.
    if (showing_ || interstitialOpening_) {
        Queue([](AdMediationEvents& e) { e.onInterstitialAdShowFailed.Raise(kAdShowing); });
        return;
    }
    if (!interstitialReady_) {
        Queue([](AdMediationEvents& e) { e.onInterstitialAdShowFailed.Raise(kNoAds); });
        return;
    }
    // The ad opens on the next frame; until then it still reads as ready.
    interstitialOpening_ = true;
    // A delay of 0 makes the entry due at the present now_. StepLocked runs entries whose time
    // equals the clock, so the next step opens the ad even while the application is paused.
    After(0, [this] { OpenInterstitial(); });
}

// Uses up the loaded ad before the outcome is known, so after a failed playback too the game must
// call LoadInterstitial again.
void AdNetworkSimulator::OpenInterstitial() {
    interstitialOpening_ = false;
    interstitialReady_ = false;
    if (NextInterstitial() == InterstitialOutcome::Fail) {
        Queue([](AdMediationEvents& e) { e.onInterstitialAdShowFailed.Raise(kPlaybackFailed); });
        return;
    }
    showing_ = Showing{AdKind::Interstitial, RewardedOutcome::Complete, now_};
    auto impression = Impression("interstitial");
    // One closure raises all three events, which keeps them in this order with no other delivery
    // between them.
    Queue([impression](AdMediationEvents& e) {
        e.onInterstitialAdOpened.Raise();
        e.onInterstitialAdShowSucceeded.Raise();
        e.onImpressionSuccess.Raise(impression);
    });
}

bool AdNetworkSimulator::IsRewardedVideoAvailable() const {
    std::lock_guard lock(stateMutex_);
    return rewardedAvailable_;
}

// Unlike an interstitial, the video opens within the call. Before Init nothing is ever available,
// so the call ends in kNoAds.
void AdNetworkSimulator::ShowRewardedVideo() {
    std::lock_guard lock(stateMutex_);
    if (showing_ || interstitialOpening_) {
        Queue([](AdMediationEvents& e) { e.onRewardedVideoAdShowFailed.Raise(kAdShowing); });
        return;
    }
    if (!rewardedAvailable_) {
        Queue([](AdMediationEvents& e) { e.onRewardedVideoAdShowFailed.Raise(kNoAds); });
        return;
    }
    rewardedAvailable_ = false;
    // The outcome is drawn now but, unless it is Fail, kept in showing_ and acted on only when the
    // ad closes.
    RewardedOutcome outcome = NextRewarded();
    if (outcome == RewardedOutcome::Fail) {
        Queue([](AdMediationEvents& e) {
            e.onRewardedVideoAvailabilityChanged.Raise(false);
            e.onRewardedVideoAdShowFailed.Raise(kPlaybackFailed);
        });
        // A failed show never reaches CloseShowing, which otherwise starts the next load, so it is
        // started here.
        StartRewardedLoad();
        return;
    }
    showing_ = Showing{AdKind::Rewarded, outcome, now_};
    auto impression = Impression("rewarded_video");
    Queue([impression](AdMediationEvents& e) {
        e.onRewardedVideoAdOpened.Raise();
        e.onRewardedVideoAvailabilityChanged.Raise(false);
        e.onRewardedVideoAdStarted.Raise();
        e.onImpressionSuccess.Raise(impression);
    });
}

void AdNetworkSimulator::LoadBanner(BannerSize /*size*/, BannerPosition /*position*/) {
    // Every size is drawn as the adaptive strip along the bottom, the only banner the game asks for.
    std::lock_guard lock(stateMutex_);
    if (!initialized_) {
        Queue([](AdMediationEvents& e) { e.onBannerAdLoadFailed.Raise(kNotInitialized); });
        return;
    }
    // Each load takes a new number and DestroyBanner also advances it. If a load takes 1 and a
    // destroy moves the counter to 2, the entry holding 1 finds a mismatch and ends without an
    // event.
    std::uint64_t generation = ++bannerGeneration_;
    After(options_.loadDelaySeconds, [this, generation] {
        if (generation != bannerGeneration_) return;  // destroyed or replaced meanwhile
        // A banner without fill is not tried again here, unlike a rewarded video; the caller has
        // to load again.
        if (!Fills()) {
            Queue([](AdMediationEvents& e) { e.onBannerAdLoadFailed.Raise(kNoFill); });
            return;
        }
        bannerShown_ = true;
        auto impression = Impression("banner");
        Queue([impression](AdMediationEvents& e) {
            e.onBannerAdLoaded.Raise();
            e.onImpressionSuccess.Raise(impression);
        });
    });
}

void AdNetworkSimulator::DestroyBanner() {
    std::lock_guard lock(stateMutex_);
    ++bannerGeneration_;
    bannerShown_ = false;
}

// Only the clock and the open ad stop. Events already queued are still raised by the delivery
// thread while paused.
void AdNetworkSimulator::OnApplicationPause(bool paused) {
    std::lock_guard lock(stateMutex_);
    paused_ = paused;
    Log::Infof("ad simulator: application {}", paused ? "paused; ads wait" : "resumed");
}

// ---------------------------------------------------------------- test hooks

void AdNetworkSimulator::ScriptRewarded(std::vector<RewardedOutcome> outcomes) {
    // Appends, so several calls add up. An outcome is taken only when a video really starts to
    // show; a show refused for want of an ad leaves the list alone.
    std::lock_guard lock(stateMutex_);
    scriptedRewarded_.insert(scriptedRewarded_.end(), outcomes.begin(), outcomes.end());
}

void AdNetworkSimulator::ScriptInterstitial(std::vector<InterstitialOutcome> outcomes) {
    std::lock_guard lock(stateMutex_);
    scriptedInterstitial_.insert(scriptedInterstitial_.end(), outcomes.begin(), outcomes.end());
}

void AdNetworkSimulator::Deliver(std::function<void(AdMediationEvents&)> raise) { Queue(std::move(raise)); }

bool AdNetworkSimulator::WaitDelivered(double timeoutSeconds) {
    // Both conditions are needed: the last closure leaves the queue before it runs, so an empty
    // queue alone does not mean its handlers are done. Called from a handler, this waits out the
    // whole timeout, because delivering_ stays true. Entries still in timed_ are not waited for.
    std::unique_lock lock(deliveryMutex_);
    return deliveryIdle_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                  [this] { return deliveries_.empty() && !delivering_; });
}

void AdNetworkSimulator::SetOptions(AdSimulatorOptions options) {
    std::lock_guard lock(stateMutex_);
    options_ = std::move(options);
    // The positions belong to the replaced scripts, so both start over. Outcomes added by
    // ScriptRewarded and ScriptInterstitial stay and still come first.
    rewardedScriptIndex_ = interstitialScriptIndex_ = 0;
}

AdSimulatorOptions AdNetworkSimulator::Options() const {
    std::lock_guard lock(stateMutex_);
    return options_;
}

bool AdNetworkSimulator::initialized() const {
    std::lock_guard lock(stateMutex_);
    return initialized_;
}

bool AdNetworkSimulator::IsShowing() const {
    std::lock_guard lock(stateMutex_);
    return showing_.has_value();
}

bool AdNetworkSimulator::CanClose() const {
    std::lock_guard lock(stateMutex_);
    // Without a render device the ad closes in the same step that sets ended, so this becomes true
    // only for a drawn ad.
    return showing_ && showing_->ended;
}

bool AdNetworkSimulator::IsBannerShown() const {
    std::lock_guard lock(stateMutex_);
    return bannerShown_;
}

int AdNetworkSimulator::interstitialLoadRequests() const {
    std::lock_guard lock(stateMutex_);
    return interstitialLoadRequests_;
}

// Covers x 620 to 700 and y 1180 to 1260. Step tests taps against the same rectangle that Draw
// paints, so the two cannot drift apart.
Rect AdNetworkSimulator::CloseControl() { return {620, 1180, 80, 80}; }

Rect AdNetworkSimulator::BannerStrip() { return {0, 0, 720, 112}; }

// ---------------------------------------------------------------- the timeline (main thread)

void AdNetworkSimulator::Step() {
    Input& input = engine_.input();
    bool closeTapped = false;
    if (input.GetMouseButtonDown()) {
        Vector3 p = input.mousePosition();
        closeTapped = CloseControl().Contains({p.x, p.y});
    }
    std::lock_guard lock(stateMutex_);
    // Refreshed before StepLocked, which uses it to choose between closing the ad by itself and
    // waiting for a tap.
    if (showing_) showing_->interactive = render_.device() != nullptr;
    StepLocked(closeTapped);
}

void AdNetworkSimulator::StepLocked(bool closeTapped) {
    if (!paused_) now_ += engine_.time().unscaledDeltaTime;
    // Due entries in time order; an entry may add more, which run now if they are due too.
    while (true) {
        // Searched afresh on each round because an entry may add others. Equal times fall back to
        // the order of scheduling: with two entries due at 5.0, number 3 runs before number 4.
        auto next = std::min_element(timed_.begin(), timed_.end(), [](const Timed& a, const Timed& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == timed_.end() || next->due > now_) break;
        // The function is moved out and its entry erased before the call, since the call may push
        // to timed_ and invalidate the iterator.
        auto fn = std::move(next->fn);
        timed_.erase(next);
        fn();
    }
    if (!showing_ || paused_) return;
    // The tolerance absorbs rounding in the summed frame times: an ad of 5 seconds opened at 2.0
    // ends when the clock reads 6.9999999999 instead of waiting one more frame.
    if (!showing_->ended && now_ - showing_->openedAt >= options_.adSeconds - 1e-9) {
        showing_->ended = true;
        bool watched = showing_->kind == AdKind::Rewarded && showing_->rewarded != RewardedOutcome::Skip;
        if (watched) Queue([](AdMediationEvents& e) { e.onRewardedVideoAdEnded.Raise(); });
        // ended is already set, so an ad that closes itself here counts as watched to the end and
        // can pay its reward.
        if (!showing_->interactive) {
            CloseShowing();
            return;
        }
    }
    // In the window the player closes the ad; before the countdown ends a video pays nothing.
    if (showing_->interactive && closeTapped) CloseShowing();
}

void AdNetworkSimulator::CloseShowing() {
    // Needs an open ad. The copy is taken first because reset destroys the value that the rest of
    // the method still reads.
    Showing shown = *showing_;
    showing_.reset();
    if (shown.kind == AdKind::Interstitial) {
        Queue([](AdMediationEvents& e) { e.onInterstitialAdClosed.Raise(); });
        return;
    }
    // A video closed before its countdown ends, or scripted as Skip, pays nothing. Complete pays
    // just before the closed event; LateReward raises closed now and the reward after a delay.
    bool earned = shown.ended && shown.rewarded != RewardedOutcome::Skip;
    if (earned && shown.rewarded == RewardedOutcome::Complete) {
        Queue([](AdMediationEvents& e) {
            e.onRewardedVideoAdRewarded.Raise(kDefaultPlacement);
            e.onRewardedVideoAdClosed.Raise();
        });
    } else {
        Queue([](AdMediationEvents& e) { e.onRewardedVideoAdClosed.Raise(); });
    }
    if (earned && shown.rewarded == RewardedOutcome::LateReward) {
        // The delay runs on the simulator's clock, so it stands still during a pause, and the
        // reward may arrive while another ad is open.
        After(options_.lateRewardSeconds,
              [this] { Queue([](AdMediationEvents& e) { e.onRewardedVideoAdRewarded.Raise(kDefaultPlacement); }); });
    }
    StartRewardedLoad();
}

// Needs stateMutex_ held. Negative delays count as 0; with now_ at 12.5, a delay of 2 gives a due
// time of 14.5.
void AdNetworkSimulator::After(double seconds, std::function<void()> fn) {
    timed_.push_back({now_ + std::max(0.0, seconds), timedOrder_++, std::move(fn)});
}

void AdNetworkSimulator::StartRewardedLoad() {
    // Keeps at most one video loading or ready, so callers may ask without checking first.
    if (rewardedLoading_ || rewardedAvailable_) return;
    rewardedLoading_ = true;
    After(options_.loadDelaySeconds, [this] { FinishRewardedLoad(); });
}

void AdNetworkSimulator::FinishRewardedLoad() {
    rewardedLoading_ = false;
    if (!Fills()) {
        // No fill: the SDK keeps trying by itself.
        rewardedLoading_ = true;
        After(options_.loadDelaySeconds, [this] { FinishRewardedLoad(); });
        return;
    }
    // The flag changes before the event is queued, under the same lock, so a handler told of the
    // new video does not find the old value.
    rewardedAvailable_ = true;
    Queue([](AdMediationEvents& e) { e.onRewardedVideoAvailabilityChanged.Raise(true); });
}

// Rates of 1 and above or 0 and below are settled without a draw and leave the random sequence
// untouched. At 0.25 a draw of 0.1 fills and 0.6 does not.
bool AdNetworkSimulator::Fills() {
    if (options_.fillRate >= 1) return true;
    if (options_.fillRate <= 0) return false;
    return std::uniform_real_distribution<double>(0, 1)(random_) < options_.fillRate;
}

RewardedOutcome AdNetworkSimulator::NextRewarded() {
    if (!scriptedRewarded_.empty()) {
        RewardedOutcome outcome = scriptedRewarded_.front();
        scriptedRewarded_.pop_front();
        return outcome;
    }
    if (options_.rewardedScript.empty()) return RewardedOutcome::Complete;
    // The script repeats from the start: with three outcomes, indices 0, 1, 2, 3 pick entries 0,
    // 1, 2, 0.
    return options_.rewardedScript[rewardedScriptIndex_++ % options_.rewardedScript.size()];
}

InterstitialOutcome AdNetworkSimulator::NextInterstitial() {
    if (!scriptedInterstitial_.empty()) {
        InterstitialOutcome outcome = scriptedInterstitial_.front();
        scriptedInterstitial_.pop_front();
        return outcome;
    }
    // An empty script means each interstitial plays normally.
    if (options_.interstitialScript.empty()) return InterstitialOutcome::Show;
    return options_.interstitialScript[interstitialScriptIndex_++ % options_.interstitialScript.size()];
}

std::shared_ptr<const ImpressionData> AdNetworkSimulator::Impression(std::string_view adUnit) const {
    // Reads options_, so the caller holds stateMutex_. The data is const and shared, so the
    // closure can carry it to the delivery thread without a lock.
    return std::make_shared<const ImpressionData>(
        ImpressionData{std::string(kNetworkName), std::string(adUnit), "simulated", options_.impressionRevenue});
}

// ---------------------------------------------------------------- delivery thread

void AdNetworkSimulator::Queue(std::function<void(AdMediationEvents&)> raise) {
    {
        // Callers often hold stateMutex_ here, so no code may lock stateMutex_ while holding
        // deliveryMutex_, or two threads could block each other.
        std::lock_guard lock(deliveryMutex_);
        deliveries_.push_back(std::move(raise));
    }
    deliveryWake_.notify_one();
}

void AdNetworkSimulator::DeliveryLoop() {
    std::unique_lock lock(deliveryMutex_);
    while (true) {
        deliveryWake_.wait(lock, [this] { return stopping_ || !deliveries_.empty(); });
        // Checked before the queue, so closures still waiting at shutdown are dropped.
        if (stopping_) return;
        auto raise = std::move(deliveries_.front());
        deliveries_.pop_front();
        // Set before the lock is released, so WaitDelivered cannot see an empty queue and take the
        // running closure for finished.
        delivering_ = true;
        // Handlers may call SDK methods that queue more events; with the mutex still held, those
        // calls would deadlock.
        lock.unlock();
        // Raise already guards each handler; this guard covers the closure itself, such as one
        // passed to Deliver.
        Engine::Guard("ad simulator event", [&] { raise(Events()); });
        lock.lock();
        delivering_ = false;
        if (deliveries_.empty()) deliveryIdle_.notify_all();
    }
}

// ---------------------------------------------------------------- drawing

void AdNetworkSimulator::Draw(RenderContext& context) {
    std::optional<Showing> shown;
    double elapsed = 0, adSeconds = 0;
    bool banner = false;
    {
        // The state is copied and the lock dropped before drawing, so slow text work does not hold
        // up SDK calls on other threads.
        std::lock_guard lock(stateMutex_);
        shown = showing_;
        elapsed = showing_ ? now_ - showing_->openedAt : 0;
        adSeconds = options_.adSeconds;
        banner = bannerShown_;
    }
    RenderDevice& device = context.device();
    if (&device != textDevice_) {
        textTextures_.clear();  // made on another device
        textDevice_ = &device;
    }
    const RenderView& view = context.view();
    float scale = view.Scale();
    auto toPixels = [&](Rect r) {
        // The reference screen has its origin at the bottom left, so the upper edge is y + height.
        // At a scale of 1.5 the 720 by 112 banner becomes 1080 by 168 pixels.
        Vector2 topLeft = context.ScreenToPixels({r.x, r.y + r.height});
        return Rect{topLeft.x, topLeft.y, r.width * scale, r.height * scale};
    };
    auto centerOf = [&](Rect r) { return context.ScreenToPixels({r.x + r.width / 2, r.y + r.height / 2}); };

    // A full-screen ad only hides the banner; bannerShown_ stays set, so the strip returns when
    // the ad closes.
    if (banner && !shown) {
        Rect strip = BannerStrip();
        device.FillRect(toPixels(strip), Color(0.96f, 0.84f, 0.25f, 1));
        DrawText(context, "Ad - simulated banner", centerOf(strip), 30, Color(0.15f, 0.12f, 0.05f, 1));
    }
    if (!shown) return;
    device.FillRect(Rect{0, 0, static_cast<float>(view.outputWidth), static_cast<float>(view.outputHeight)},
                    Color(0.07f, 0.08f, 0.13f, 1));
    bool rewarded = shown->kind == AdKind::Rewarded;
    DrawText(context, rewarded ? "Rewarded video" : "Advertisement", context.ScreenToPixels({360, 760}), 56,
             Color::white());
    DrawText(context, "Simulated ad network", context.ScreenToPixels({360, 680}), 30, Color(0.7f, 0.72f, 0.8f, 1));
    // Rounds up, so 3.2 seconds left reads 4 and the count reaches 0 only at the end. The
    // tolerance matches the one in StepLocked: a leftover of 1e-10 reads 0, not 1.
    int remaining = static_cast<int>(std::ceil(std::max(0.0, adSeconds - elapsed) - 1e-9));
    std::string countdown = remaining > 0 ? (rewarded ? fmt::format("Reward in {}", remaining) : fmt::format("{}", remaining))
                                          : (rewarded ? std::string("Reward earned") : std::string("Tap X to close"));
    DrawText(context, countdown, context.ScreenToPixels({360, 560}), 44, Color(0.98f, 0.85f, 0.3f, 1));
    Rect close = CloseControl();
    // The control is faint while the countdown runs and nearly opaque once it is over.
    device.FillRect(toPixels(close), Color(1, 1, 1, remaining > 0 ? 0.35f : 0.9f));
    DrawText(context, "X", centerOf(close), 48, Color(0.07f, 0.08f, 0.13f, 1));
}

void AdNetworkSimulator::DrawText(RenderContext& context, const std::string& text, Vector2 center, int pixelSize,
                                  Color color) {
    // Text is rasterized at its final size: 48 at a scale of 0.5 becomes 24. The minimum of 1
    // keeps a tiny window from asking for size 0.
    int size = std::max(1, static_cast<int>(std::lround(pixelSize * context.view().Scale())));
    // Size and colour are part of the key because both are baked into the texture; the same words
    // at another scale need another one.
    std::string key = fmt::format("{}|{}|{},{},{},{}", text, size, color.r, color.g, color.b, color.a);
    auto it = textTextures_.find(key);
    if (it == textTextures_.end()) {
        Texture texture;
        try {
            TextStyle style;
            style.pixelSize = size;
            style.color = color;
            // The whole laid-out box, so the text centres as laid out; this map keeps the texture.
            auto image = std::make_shared<const TextImage>(context.text().Rasterize(text, style));
            if (image && !image->Empty()) {
                PixelBuffer pixels(image->width, image->height);
                // Relies on a PixelBuffer of this width and height having the same layout as the
                // image and room for all its bytes.
                std::memcpy(pixels.data(), image->pixels.data(), image->pixels.size());
                texture = context.device().CreateTexture(pixels);
            }
        } catch (const std::exception& e) {
            Log::Errorf("ad simulator: cannot draw the text \"{}\": {}", text, e.what());
        }
        it = textTextures_.emplace(key, texture).first;  // a failure is remembered, not retried every frame
    }
    // Empty for a blank image or a failed attempt; the rest of the ad is still drawn.
    if (!it->second) return;
    QuadDraw quad;
    quad.texture = it->second;
    quad.center = center;
    // The quad takes the texture's own size, since the scale was already applied when the text was
    // rasterized.
    quad.size = {static_cast<float>(it->second.width), static_cast<float>(it->second.height)};
    context.device().DrawQuad(quad);
}

}  // namespace vel
