#pragma once
// Levels 7 to 9 in the play scene: the harness with the ad simulator on short timings, frames that
// let the ad SDK's thread catch up, and the checks every won level shares.
#include <string>
#include <vector>

#include "levels/Level7Controller.h"
#include "levels/Level8Controller.h"
#include "levels/Level9Controller.h"
#include "platform/ads/AdNetworkSimulator.h"
#include "platform/app/PlayerPrefs.h"
#include "play/PlayHarness.h"
#include "screens/EndGameWindow.h"
#include "screens/HUDPanelController.h"

namespace play_test {

class CoupleLevelsTest : public PlayHarness {
protected:
    static constexpr double kLoad = 0.2, kAd = 0.5, kLate = 0.2, kGrace = 1.0;

    CoupleLevelsTest() { Videos(1); }

    vel::AdNetworkSimulator& sim() { return vel::AdNetworkSimulator::Current(); }
    /// Rewarded videos fill at `rate` (0: never one ready), on short timings.
    void Videos(double rate) {
        vel::AdSimulatorOptions options = sim().Options();
        options.loadDelaySeconds = kLoad;
        options.adSeconds = kAd;
        options.lateRewardSeconds = kLate;
        options.fillRate = rate;
        sim().SetOptions(options);
    }
    /// Frames for `seconds`, letting the ad SDK's thread deliver after each one.
    void Run(double seconds) {
        for (int i = Frames(seconds); i > 0; --i) {
            engine().Tick();
            ASSERT_TRUE(sim().WaitDelivered());
        }
    }
    bool RunTill(const std::function<bool()>& done, double seconds) {
        for (int i = Frames(seconds); i > 0 && !done(); --i) {
            engine().Tick();
            if (!sim().WaitDelivered()) return false;
        }
        return done();
    }

    /// Opens the level and plays its intro until it takes input.
    void OpenForInput(int level) {
        StartAtLevel(level);
        startRows_ = TakeRows();
        ASSERT_TRUE(RunTill([&] { return Playable(); }, 20)) << "level " << level << " never opened for input";
    }
    /// Lifts the finger at `at` (the harness's Release() lifts it at the screen's corner).
    void ReleaseAt(ScreenPoint at) {
        auto script = std::make_shared<vel::ScriptedInput>();
        script->Release(at);
        Perform(script);
    }
    bool Active(std::string_view path) { return LevelObject(path).gameObject().activeInHierarchy(); }
    int SelectedBoy() { return vel::PlayerPrefs::GetInt("Selected_Boy", -1); }
    MCController& Heroine() { return *levels().mcController; }
    /// The chosen boy built under the level's boy parent: true for the rich one.
    std::string BoyLook(vel::Transform& boyParent) {
        if (boyParent.childCount() != 1) return "count " + std::to_string(boyParent.childCount());
        auto* skeleton = boyParent.GetChild(0)->gameObject().GetComponentInChildren<vel::SkeletonAnimation>(true);
        return skeleton ? skeleton->initialSkin : "no skeleton";
    }
    /// A figure or prop is drawn around its place on the screen: many colours, not a flat backdrop.
    void ExpectDrawnAt(const Picture& shot, vel::Vector3 world, const char* what, float half = 40) {
        ScreenPoint at = ScreenOfWorld(world);
        EXPECT_TRUE(OnScreen(at)) << what << " is off the screen";
        EXPECT_GE(shot.Colours(Around(at, half)), 6) << what << " is not drawn in " << shot.path;
    }
    int Wins() { return static_cast<int>(Events("level_win").size()); }
    int Losses() { return static_cast<int>(Events("level_lose").size()); }

    SinkRows startRows_;

    /// The checks every won level shares: the success mark at GameScreen and on screen, the
    /// level's rows in the sink from its start to its best level, one win and no loss, and "no
    /// thanks" leaving 50 coins in the wallet and on disk.
    void ExpectWonAndPaid(int level) {
        ASSERT_TRUE(RunTill([&] { return Mark().shown; }, 15)) << "no mark";
        MarkView mark = Mark();
        EXPECT_TRUE(mark.success);
        EXPECT_TRUE(mark.insideScreen);
        vel::Vector3 screen = LevelObject("GameScreen").position();
        EXPECT_NEAR(mark.world.x, screen.x, 0.01);
        EXPECT_NEAR(mark.world.y, screen.y, 0.01);
        ASSERT_TRUE(RunTill([&] { return !Properties("best_level").empty(); }, 3)) << "the win was never reported";
        EndGameWindow& window = *levels().uiPanelControl->_endGameWindow;
        ASSERT_TRUE(RunTill([&] { return window.gameObject().activeInHierarchy(); }, 3)) << "no end-of-level window";
        SinkRows rows = TakeRows();
        std::string id = (level < 10 ? "0" : "") + std::to_string(level);
        EXPECT_EQ(startRows_.events, (std::vector<std::string>{"level_start"}));
        EXPECT_EQ(startRows_.properties, (std::vector<std::string>{"game_count=01", "level_id_origin=" + id}));
        auto start = Events("level_start");
        ASSERT_FALSE(start.empty());
        EXPECT_EQ(Text(start.front(), "level_id"), id);
        EXPECT_EQ(Text(start.front(), "level_retry"), "00");
        EXPECT_EQ(rows.events, (std::vector<std::string>{"level_win", "level_end"}));
        EXPECT_EQ(rows.properties, (std::vector<std::string>{"best_level=" + id}));
        auto end = Events("level_end");
        ASSERT_EQ(end.size(), 1u);
        EXPECT_EQ(Text(end.front(), "result"), "win");
        EXPECT_EQ(Wins(), 1);
        EXPECT_EQ(Losses(), 0);
        vel::Transform* noThanks = window.transform().Find("Card/ButtonNext/NoThanks");
        ASSERT_NE(noThanks, nullptr);
        Tap(ScreenOf(*noThanks));
        Run(0.3);
        EXPECT_EQ(WalletCoins(), 50);
        EXPECT_EQ(StoredCoins(), 50);
    }
};

}  // namespace play_test
