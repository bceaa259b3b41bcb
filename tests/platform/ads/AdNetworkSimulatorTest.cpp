/*
 * Runs the ad simulator on the engine's manual clock and checks which events it raises, in what
 * order and on which thread. A test scripts or requests an ad, lets time pass with Run, and then
 * takes the names the recorder collected. Events arrive on a separate delivery thread, so the
 * recorder locks its data and Run waits for deliveries before returning. The window tests add a
 * recording render device and scripted taps, because an ad that is drawn waits for the player to
 * close it.
 */
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ads/AdNetworkSimulator.h"
#include "platform/app/Settings.h"
#include "platform/core/Input.h"
#include "platform/render/NullDevice.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"

using namespace vel;

namespace {

// Accepted by Init. The log test searches every line for this text, so it should stay distinctive
// enough not to turn up by chance.
constexpr const char* kKey = "4e1b9c07d";

/// Every event the simulator raises, by name, with the thread it arrived on.
class EventRecorder {
public:
    // The handlers keep a pointer to this recorder and are never unsubscribed, so it must stay
    // alive for as long as events can be raised.
    explicit EventRecorder(AdMediationEvents& e) {
        // The inner lambda takes any arguments and ignores them, so one helper fits events with
        // different signatures. It keeps only the name pointer, which is valid because string
        // literals are passed.
        auto on = [this](const char* name) { return [this, name](auto&&...) { Add(name); }; };
        e.onRewardedVideoAdOpened.Subscribe(on("rv_opened"));
        e.onRewardedVideoAdStarted.Subscribe(on("rv_started"));
        e.onRewardedVideoAdEnded.Subscribe(on("rv_ended"));
        e.onRewardedVideoAdRewarded.Subscribe(on("rv_rewarded"));
        e.onRewardedVideoAdClosed.Subscribe(on("rv_closed"));
        e.onRewardedVideoAdShowFailed.Subscribe([this](const AdError& error) { AddError("rv_show_failed", error); });
        e.onInterstitialAdReady.Subscribe(on("inter_ready"));
        e.onInterstitialAdLoadFailed.Subscribe([this](const AdError& error) { AddError("inter_load_failed", error); });
        e.onInterstitialAdOpened.Subscribe(on("inter_opened"));
        e.onInterstitialAdShowSucceeded.Subscribe(on("inter_show_succeeded"));
        e.onInterstitialAdShowFailed.Subscribe([this](const AdError& error) { AddError("inter_show_failed", error); });
        e.onInterstitialAdClosed.Subscribe(on("inter_closed"));
        e.onBannerAdLoaded.Subscribe(on("banner_loaded"));
        // Add takes and releases the lock itself, so it has to be called before the lock here;
        // std::mutex cannot be locked twice by one thread. An event without data is still recorded
        // by name.
        e.onImpressionSuccess.Subscribe([this](const std::shared_ptr<const ImpressionData>& data) {
            Add("impression");
            std::lock_guard lock(mutex_);
            if (data) impressions_.push_back(*data);
        });
    }
    // Empties only the names. Threads, error codes and impressions keep growing for the whole
    // test, so after a Take their positions no longer match those of the names.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(names_, {});
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    // Returns a copy of every code since the start of the test, which is why callers look at the
    // end of the list.
    std::vector<int> ErrorCodes() {
        std::lock_guard lock(mutex_);
        return codes_;
    }
    std::vector<ImpressionData> Impressions() {
        std::lock_guard lock(mutex_);
        return impressions_;
    }

private:
    void Add(const char* name) {
        std::lock_guard lock(mutex_);
        names_.push_back(name);
        threads_.push_back(std::this_thread::get_id());
    }
    // The name and the code are stored under two separate locks, so a reader could see one without
    // the other. The tests avoid that by waiting for delivery before they read.
    void AddError(const char* name, const AdError& error) {
        Add(name);
        std::lock_guard lock(mutex_);
        codes_.push_back(error.code);
    }
    // Guards the four lists below: the delivery thread writes them while the test's thread reads.
    std::mutex mutex_;
    std::vector<std::string> names_;
    std::vector<std::thread::id> threads_;
    std::vector<int> codes_;
    std::vector<ImpressionData> impressions_;
};

class AdSimulatorTest : public test::EngineTest {
protected:
    AdSimulatorTest() {
        AdSimulatorOptions options;
        // The waits in the tests are chosen around these times. A load takes 0.5 seconds, so
        // Run(0.3) is too short and Run(0.6) is enough; an ad lasts 1.0, so Run(1.1) passes its
        // end; a late reward follows 0.25 later.
        options.loadDelaySeconds = 0.5;
        options.adSeconds = 1.0;
        options.lateRewardSeconds = 0.25;
        options.seed = 7;
        sim_ = std::make_unique<AdNetworkSimulator>(engine(), options);
        recorder_ = std::make_unique<EventRecorder>(sim_->Events());
    }
    // Members are destroyed in reverse order, which would take the recorder away first. Dropping
    // the simulator by hand ends it while the recorder its handlers point to still exists.
    ~AdSimulatorTest() override { sim_.reset(); }

    AdNetworkSimulator& sim() { return *sim_; }
    EventRecorder& recorded() { return *recorder_; }
    /// Runs `seconds` of the manual clock, then waits for the delivery thread to catch up.
    void Run(double seconds) {
        engine().RunSeconds(seconds);
        // Without this wait the clock could have moved on while events were still on their way,
        // and a following Take would miss them. A failed assertion leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(sim().WaitDelivered());
    }
    void InitAndLoadVideo() {
        sim().Init(kKey);
        Run(0.6);
        ASSERT_TRUE(sim().IsRewardedVideoAvailable());
        // Drops whatever was recorded during loading, so the next Take starts with the show.
        recorded().Take();
    }

private:
    std::unique_ptr<AdNetworkSimulator> sim_;
    std::unique_ptr<EventRecorder> recorder_;
};

using Names = std::vector<std::string>;

TEST_F(AdSimulatorTest, EachRewardedOutcomePlaysItsEventsOnTheDeliveryThread) {
    struct Case { RewardedOutcome outcome; Names events; };
    const std::vector<Case> cases = {
        {RewardedOutcome::Complete,
         {"rv_opened", "rv_started", "impression", "rv_ended", "rv_rewarded", "rv_closed"}},
        {RewardedOutcome::Skip, {"rv_opened", "rv_started", "impression", "rv_closed"}},
        {RewardedOutcome::Fail, {"rv_show_failed"}},
        {RewardedOutcome::LateReward,
         {"rv_opened", "rv_started", "impression", "rv_ended", "rv_closed", "rv_rewarded"}},
    };
    InitAndLoadVideo();
    // The cases share one simulator and run in sequence, so each also relies on the next video
    // having loaded after the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(OutcomeName(c.outcome)));
        ASSERT_TRUE(sim().IsRewardedVideoAvailable());
        sim().ScriptRewarded({c.outcome});
        sim().ShowRewardedVideo();
        EXPECT_FALSE(sim().IsRewardedVideoAvailable()) << "a shown video is used up";
        Run(1.1);
        EXPECT_FALSE(sim().IsShowing());
        // With the 1.1 seconds above this makes 1.7, enough for a late reward at about 1.25 and
        // for a new load of 0.5 after the ad's end at 1.0.
        Run(0.6);  // the late reward, and the next video loads by itself
        EXPECT_EQ(recorded().Take(), c.events);
    }
    // Take does not clear the thread list, so this covers the events of all the cases together.
    for (std::thread::id id : recorded().Threads()) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(AdSimulatorTest, ScriptsComeFromTheSettingsAndBadOnesAreRefusedByName) {
    struct Case { std::string text; std::vector<RewardedOutcome> script; bool error; };
    const std::vector<Case> cases = {
        {"", {}, false},
        {"complete, late ,skip,fail", {RewardedOutcome::Complete, RewardedOutcome::LateReward, RewardedOutcome::Skip,
                                       RewardedOutcome::Fail}, false},
        {"complete,bogus", {}, true},
        {"skip,", {}, true},
    };
    // A bad entry empties the whole script instead of being skipped, so the valid "complete"
    // before "bogus" is lost too. A trailing comma counts as a bad entry, while an empty text is
    // simply no script.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings settings;
        settings.Set("adSimRewardedScript", c.text);
        settings.Set("adSimInterstitialScript", "show,fail");
        // Errors of earlier cases are still in the log, so each case compares with the count it
        // started from.
        std::size_t before = Errors("adSimRewardedScript");
        AdSimulatorOptions options = AdSimulatorOptions::FromSettings(settings);
        EXPECT_EQ(options.rewardedScript, c.script);
        // Holds for the bad rewarded scripts as well: refusing one setting must not disturb the
        // other.
        EXPECT_EQ(options.interstitialScript, (std::vector{InterstitialOutcome::Show, InterstitialOutcome::Fail}));
        EXPECT_EQ(Errors("adSimRewardedScript"), before + (c.error ? 1 : 0));
    }

    // The settings' script cycles; scripted test outcomes go first.
    AdSimulatorOptions options = sim().Options();
    // Changes a copy of the current options, so the short delays set by the fixture stay in force.
    options.rewardedScript = {RewardedOutcome::Skip, RewardedOutcome::Fail};
    sim().SetOptions(options);
    InitAndLoadVideo();
    std::vector<std::string> closes;
    sim().ScriptRewarded({RewardedOutcome::Complete});
    for (int i = 0; i < 4; ++i) {
        sim().ShowRewardedVideo();
        Run(1.1);
        Run(0.6);
        Names events = recorded().Take();
        // The last event is enough to tell a failed show from one that closed. An empty string
        // marks a round with no events, so the list keeps one entry per show.
        closes.push_back(events.empty() ? "" : events.back());
    }
    // The test's own Complete goes first, then the settings give Skip, Fail and Skip again as the
    // script starts over. Only the third show, the Fail, ends without a close.
    EXPECT_EQ(closes, (Names{"rv_closed", "rv_closed", "rv_show_failed", "rv_closed"}));
}

TEST_F(AdSimulatorTest, InterstitialLoadsAfterItsDelayStaysReadyUntilShownAndCloses) {
    sim().LoadInterstitial();
    Run(0.1);
    EXPECT_EQ(recorded().Take(), (Names{"inter_load_failed"})) << "nothing loads before Init";
    EXPECT_EQ(recorded().ErrorCodes().back(), 510);

    sim().Init(kKey);
    // Init has succeeded by now, but no interstitial was asked for since, so the show must fail
    // and not wait for a load.
    sim().ShowInterstitial();
    Run(0.1);
    EXPECT_EQ(recorded().Take(), (Names{"inter_show_failed"})) << "nothing loaded yet";
    sim().LoadInterstitial();
    // The second request comes while the first is still pending and must not disturb it: the ad is
    // not ready after 0.3 seconds and is ready after 0.6.
    sim().LoadInterstitial();  // one load at a time
    Run(0.3);
    EXPECT_FALSE(sim().IsInterstitialReady());
    Run(0.3);
    EXPECT_TRUE(sim().IsInterstitialReady());
    Run(3);
    EXPECT_TRUE(sim().IsInterstitialReady()) << "a loaded interstitial waits for its show";
    // Clears the events of the loading, so the list checked below starts with the opening.
    recorded().Take();

    sim().ShowInterstitial();
    EXPECT_TRUE(sim().IsInterstitialReady()) << "ready until it opens, on the next frame";
    // Half a second opens the ad but does not reach its end at 1.0; the 0.6 further down does.
    Run(0.5);
    EXPECT_FALSE(sim().IsInterstitialReady());
    EXPECT_TRUE(sim().IsShowing());
    Run(0.6);
    EXPECT_FALSE(sim().IsShowing());
    Names events = recorded().Take();
    std::erase(events, "rv_rewarded");
    EXPECT_EQ(events, (Names{"inter_opened", "inter_show_succeeded", "impression", "inter_closed"}));
    auto impressions = recorded().Impressions();
    ASSERT_FALSE(impressions.empty());
    EXPECT_EQ(impressions.back().adUnit, "interstitial");
    EXPECT_EQ(impressions.back().adNetwork, AdNetworkSimulator::kNetworkName);
    // A missing revenue becomes -1 and fails the comparison, where reading an empty optional with
    // value() would throw.
    EXPECT_DOUBLE_EQ(impressions.back().revenue.value_or(-1), 0.004);

    // A scripted playback failure uses the ad up; no fill gives a load failure.
    sim().LoadInterstitial();
    Run(0.6);
    sim().ScriptInterstitial({InterstitialOutcome::Fail});
    sim().ShowInterstitial();
    Run(0.1);
    AdSimulatorOptions options = sim().Options();
    // A fill rate of zero means no load finds an ad. The rest of the options are kept, so the
    // failure is still reported within the usual load delay.
    options.fillRate = 0;
    sim().SetOptions(options);
    sim().LoadInterstitial();
    Run(0.6);
    EXPECT_EQ(recorded().Take(), (Names{"inter_ready", "inter_show_failed", "inter_load_failed"}));
    auto codes = recorded().ErrorCodes();
    // Earlier failures in this test are in the list too, so only the last two codes are compared.
    // Both iterators must belong to one vector, hence the local copy, since each call of
    // ErrorCodes returns a new one.
    EXPECT_EQ(std::vector<int>(codes.end() - 2, codes.end()), (std::vector<int>{520, 509}));
    EXPECT_FALSE(sim().IsInterstitialReady());
}

TEST_F(AdSimulatorTest, TheKeyIsCheckedButNeverLogged) {
    sim().ValidateIntegration();
    sim().Init("NOT-A-KEY");
    // The refused key is reported by the name of its setting, which tells a developer where to
    // look without printing the value.
    EXPECT_EQ(Errors("\"adAppKey\""), 1u);
    EXPECT_FALSE(sim().initialized());
    sim().Init(kKey);
    EXPECT_TRUE(sim().initialized());
    // Calling Init again with the same key must do no harm; the video still becomes available
    // below.
    sim().Init(kKey);
    // Time passes before the log is searched, so lines written while a video loads are checked as
    // well as those from Init.
    Run(1);
    EXPECT_TRUE(sim().IsRewardedVideoAvailable());
    for (const LogLine& line : log().Lines()) {
        EXPECT_EQ(line.text.find("NOT-A-KEY"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
    }
}

TEST_F(AdSimulatorTest, PauseFreezesTheAdTimeline) {
    sim().Init(kKey);
    sim().LoadInterstitial();
    sim().OnApplicationPause(true);
    // Two seconds would be plenty for both loads, which need 0.5 each, so anything ready here
    // would mean that the clock had run on through the pause.
    Run(2);
    EXPECT_FALSE(sim().IsInterstitialReady());
    EXPECT_FALSE(sim().IsRewardedVideoAvailable());
    sim().OnApplicationPause(false);
    // The loads asked for before the pause finish after it without being requested again.
    Run(0.6);
    EXPECT_TRUE(sim().IsInterstitialReady());
    EXPECT_TRUE(sim().IsRewardedVideoAvailable());
}

TEST_F(AdSimulatorTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    int after = 0;
    // Subscribed ahead of the counting handler, so the count shows that handlers after the one
    // that throws are still called.
    auto throwing = sim().Events().onInterstitialAdClosed.Subscribe([] { throw std::runtime_error("handler broke"); });
    sim().Events().onInterstitialAdClosed.Subscribe([&] { ++after; });
    // Raises the event through the delivery thread without playing an ad. The counter is written
    // on that thread, so it may be read only after the wait.
    sim().Deliver([](AdMediationEvents& e) { e.onInterstitialAdClosed.Raise(); });
    ASSERT_TRUE(sim().WaitDelivered());
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Errors("handler broke"), 1u);
    sim().Events().onInterstitialAdClosed.Unsubscribe(throwing);
    EXPECT_EQ(sim().Events().onInterstitialAdClosed.HandlerCount(), 2u);  // the recorder's and ours
}

// ---------------------------------------------------------------- in the window

class AdSimulatorWindowTest : public AdSimulatorTest {
protected:
    AdSimulatorWindowTest() {
        auto device = std::make_unique<NullDevice>();
        // The render system takes ownership in the move below, so the plain pointer is saved
        // first. It is valid only while this device stays installed.
        device_ = device.get();
        RenderSystem::Of(engine()).SetDevice(std::move(device));
    }
    // Looks for a fill with exactly these pixel bounds, so a rectangle that merely overlaps or
    // contains them does not count.
    bool HasFill(Rect pixels) const {
        for (const auto& command : device_->Commands())
            if (auto* fill = std::get_if<NullDevice::FillCommand>(&command); fill && fill->rect == pixels) return true;
        return false;
    }
    NullDevice* device_ = nullptr;
};

TEST_F(AdSimulatorWindowTest, ThePlaceholderWaitsForTheCloseTapAndTheBannerSitsAtTheBottom) {
    sim().Init(kKey);
    sim().LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    sim().LoadInterstitial();
    Run(0.6);
    EXPECT_TRUE(sim().IsBannerShown());
    // Pixel rectangles count down from the top: the strip starts at 1280 - 112 = 1168 and ends at
    // the lower edge of the screen.
    EXPECT_TRUE(HasFill({0, 1280 - 112, 720, 112})) << "the banner strip along the bottom";

    sim().ShowInterstitial();
    Run(0.2);
    EXPECT_TRUE(HasFill({0, 0, 720, 1280})) << "the full-screen placeholder";
    EXPECT_FALSE(HasFill({0, 1280 - 112, 720, 112})) << "the ad covers the banner";
    EXPECT_TRUE(HasFill({620, 20, 80, 80})) << "the close control, top right";
    EXPECT_FALSE(device_->Quads().empty()) << "the countdown text";
    // Far longer than the one second an ad lasts. Without a window it would have closed by itself;
    // drawn, it only becomes closable.
    Run(3);
    EXPECT_TRUE(sim().IsShowing()) << "a drawn ad waits for the player";
    EXPECT_TRUE(sim().CanClose());
    recorded().Take();

    engine().input().Play(std::make_shared<ScriptedInput>(ScriptedInput().Tap({10, 640})));
    Run(0.1);
    EXPECT_TRUE(sim().IsShowing()) << "a tap beside the close control does nothing";
    // Taps measure y from the bottom, while fills measure it from the top. The close control
    // covers 620 to 700 across and 20 to 100 down, so its centre is 660, 60, and 1280 - 60 gives
    // 1220.
    engine().input().Play(std::make_shared<ScriptedInput>(ScriptedInput().Tap({660, 1220})));
    Run(0.1);
    EXPECT_FALSE(sim().IsShowing());
    EXPECT_EQ(recorded().Take(), (Names{"inter_closed"}));

    sim().DestroyBanner();
    Run(0.1);
    EXPECT_FALSE(HasFill({0, 1280 - 112, 720, 112}));
}

TEST_F(AdSimulatorWindowTest, TheDrawnAdTakesEveryPressFromTheGameBelow) {
    GameObject& canvas = engine().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& under = engine().CreateObject("Under", &canvas.transform());
    // Centred at 360, 640 with the size of the whole screen, so any tap the ad lets through would
    // reach this button and be counted.
    under.AddComponent<UiRect>().Place({0, 0}, {360, 640}, {720, 1280});
    under.AddComponent<Image>();
    int clicks = 0;
    under.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    // The short run after each tap gives the engine frames to handle the press before the result
    // is checked.
    auto tap = [&](Vector2 at) {
        engine().input().Play(std::make_shared<ScriptedInput>(ScriptedInput().Tap(at)));
        Run(0.1);
    };
    sim().Init(kKey);
    sim().LoadInterstitial();
    Run(0.6);
    tap({360, 640});
    EXPECT_EQ(clicks, 1) << "the game's button works while no ad shows";
    EXPECT_TRUE(UiSystem::Of(engine()).PressBeganOnUi());

    sim().ShowInterstitial();
    // Longer than the ad's one second, so the countdown is over and the second tap in the loop is
    // able to close it.
    Run(1.2);
    ASSERT_TRUE(sim().IsShowing());
    // The order matters: the first tap must leave the ad open, and the second closes it. Even the
    // closing press must not fall through to the button that is uncovered by it.
    for (Vector2 at : {Vector2{360, 640}, Vector2{660, 1220}}) {  // on the ad, then on its close control
        tap(at);
        EXPECT_EQ(clicks, 1) << "a press on the ad reaches nothing below it";
        EXPECT_TRUE(UiSystem::Of(engine()).PressBeganOnUi()) << "world input is told the press was not for it";
    }
    EXPECT_FALSE(sim().IsShowing());
    tap({360, 640});
    EXPECT_EQ(clicks, 2) << "closed, the ad lets the pointer through again";
}

TEST_F(AdSimulatorWindowTest, ClosingAVideoBeforeItsCountdownEndsPaysNothing) {
    InitAndLoadVideo();
    sim().ShowRewardedVideo();
    // Only 0.3 of the 1.0 seconds have passed, so the countdown is still running when the close
    // control is tapped.
    Run(0.3);
    engine().input().Play(std::make_shared<ScriptedInput>(ScriptedInput().Tap({660, 1220})));
    Run(0.1);
    EXPECT_FALSE(sim().IsShowing());
    // Neither rv_ended nor rv_rewarded appears. These are the same events a scripted Skip gives,
    // so a game sees no difference between the two.
    EXPECT_EQ(recorded().Take(), (Names{"rv_opened", "rv_started", "impression", "rv_closed"}));
}

}  // namespace
