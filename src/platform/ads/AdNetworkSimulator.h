#pragma once
// The ad-mediation SDK served in-process. Loads take a delay and succeed at the fill rate; rewarded
// videos load by themselves once initialised; each show plays the next scripted outcome. The ad's
// timeline runs on the engine's real time (frozen while the application is paused), and every
// event is raised on the simulator's own delivery thread, as a device SDK would.
//
// With a render device the ad is drawn: a full-screen placeholder with a countdown, then a close
// control the player taps; a banner strip along the bottom. Without one (tests, headless runs)
// the ad closes by itself when its countdown ends.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdMediationSdk.h"
#include "platform/ads/AdSimulatorOptions.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace vel {

class Engine;
class RenderContext;
class RenderDevice;
class RenderSystem;

class AdNetworkSimulator final : public AdMediationSdk {
public:
    static constexpr std::string_view kNetworkName = "velmora_adsim";

    /// Attaches to `engine`'s frame loop and render overlays; `engine` must outlive it.
    AdNetworkSimulator(Engine& engine, AdSimulatorOptions options);
    /// Stops the delivery thread; events not yet raised are dropped.
    ~AdNetworkSimulator() override;

    /// The current engine's simulator (the one AdMediationSdk::Current() serves).
    static AdNetworkSimulator& Current();

    // --- AdMediationSdk ---
    void ValidateIntegration() override;
    std::string Version() const override;
    void Init(const std::string& appKey) override;
    bool IsInterstitialReady() const override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DestroyBanner() override;
    void OnApplicationPause(bool paused) override;

    // --- test hooks ---
    /// Outcomes for the next shows, used before the settings' script (one per show, in order).
    void ScriptRewarded(std::vector<RewardedOutcome> outcomes);
    void ScriptInterstitial(std::vector<InterstitialOutcome> outcomes);
    /// Runs `raise` on the delivery thread after the events already queued: fire any event.
    void Deliver(std::function<void(AdMediationEvents&)> raise);
    /// Blocks until every event queued so far has been raised; false after `timeoutSeconds`.
    bool WaitDelivered(double timeoutSeconds = 5.0);
    /// Changes the knobs for loads and shows started from now on.
    void SetOptions(AdSimulatorOptions options);
    AdSimulatorOptions Options() const;

    // --- what the player would see ---
    bool initialized() const;
    /// A full-screen ad is open (rewarded or interstitial).
    bool IsShowing() const;
    /// The countdown is over and the close control can be tapped.
    bool CanClose() const;
    bool IsBannerShown() const;
    int interstitialLoadRequests() const;
    /// The close control, in pixels of the reference screen (origin bottom left).
    static Rect CloseControl();
    /// The banner strip, in the same pixels.
    static Rect BannerStrip();

private:
    enum class AdKind { Rewarded, Interstitial };
    struct Showing {
        AdKind kind;
        RewardedOutcome rewarded = RewardedOutcome::Complete;
        double openedAt = 0;
        bool ended = false;
        bool interactive = false;  // drawn: waits for the player's tap on the close control
    };
    struct Timed {
        double due;
        std::uint64_t order;
        std::function<void()> fn;  // runs on the main thread with the state locked
    };

    // Main-thread side (frame hook), state locked.
    void Step();
    void StepLocked(bool closeTapped);
    void After(double seconds, std::function<void()> fn);
    void StartRewardedLoad();
    void FinishRewardedLoad();
    void CloseShowing();
    void OpenInterstitial();
    bool Fills();
    RewardedOutcome NextRewarded();
    InterstitialOutcome NextInterstitial();
    std::shared_ptr<const ImpressionData> Impression(std::string_view adUnit) const;
    // Delivery thread.
    void Queue(std::function<void(AdMediationEvents&)> raise);
    void DeliveryLoop();
    // Drawing.
    void Draw(RenderContext& context);
    void DrawText(RenderContext& context, const std::string& text, Vector2 center, int pixelSize, Color color);

    Engine& engine_;
    RenderSystem& render_;
    std::uint64_t hook_ = 0;
    std::uint64_t overlay_ = 0;
    std::uint64_t cover_ = 0;

    mutable std::mutex stateMutex_;
    AdSimulatorOptions options_;
    std::mt19937 random_;
    std::deque<RewardedOutcome> scriptedRewarded_;
    std::deque<InterstitialOutcome> scriptedInterstitial_;
    std::size_t rewardedScriptIndex_ = 0, interstitialScriptIndex_ = 0;
    bool initialized_ = false;
    bool paused_ = false;
    double now_ = 0;  // the simulator's clock: engine real time while not paused
    std::uint64_t timedOrder_ = 0;
    std::vector<Timed> timed_;
    bool rewardedAvailable_ = false, rewardedLoading_ = false;
    bool interstitialReady_ = false, interstitialLoading_ = false, interstitialOpening_ = false;
    int interstitialLoadRequests_ = 0;
    std::optional<Showing> showing_;
    bool bannerShown_ = false;
    std::uint64_t bannerGeneration_ = 0;

    std::mutex deliveryMutex_;
    std::condition_variable deliveryWake_, deliveryIdle_;
    std::deque<std::function<void(AdMediationEvents&)>> deliveries_;
    bool delivering_ = false, stopping_ = false;
    std::thread delivery_;

    // Textures of drawn texts, owned by the device they were made on.
    RenderDevice* textDevice_ = nullptr;
    std::map<std::string, Texture> textTextures_;
};

}  // namespace vel
