// Buying hints and skips from the HUD: with coins, with a video, without either, in debug mode.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "play/HudTestSupport.h"
#include "platform/ui/CanvasGroup.h"

namespace play_test {
namespace {

constexpr vel::Vector2 kWinButton{200, 170};

enum class Video { None, Complete, Fail, Skip };

class HudBuyTest : public HudTest {
protected:
    /// Opens the play scene with `video` ready (or none at all) and `coins` in the wallet.
    void OpenWith(std::int64_t coins, Video video, bool debug = false) {
        if (video == Video::None) FillRate(0);
        Open();
        Run(1.2);  // past the fading level's first fade
        SetCoins(coins);
        if (debug) GameManager::Instance()->SetCheat();
        if (video == Video::Complete) sim().ScriptRewarded({vel::RewardedOutcome::Complete});
        if (video == Video::Fail) sim().ScriptRewarded({vel::RewardedOutcome::Fail});
        if (video == Video::Skip) sim().ScriptRewarded({vel::RewardedOutcome::Skip});
        Run(0.1);
    }
    bool Dimmed(const std::string& control) { return Part(control).GetComponent<vel::CanvasGroup>()->alpha < 1; }
    std::size_t Clicks(const std::string& button) { return Events("button_click_" + button).size(); }
};

class HudHintTest : public HudBuyTest {
protected:
    HudHintTest() { engine().AddAssetRoot(FixtureRoot() / "fading"); }
};

/// One way of paying for a hint or a skip: the coins held, the video that plays (or none ready),
/// debug mode, and what the player ends with.
struct BuyCase {
    const char* name;
    std::int64_t coins;
    Video video;
    bool debug;
    std::int64_t coinsAfter;
    bool bought;
    bool videoLost;
};
// Names the case in test names, so that they stay the same from run to run.
void PrintTo(const BuyCase& c, std::ostream* out) { *out << c.name; }

const BuyCase kBuyCases[] = {
    {"exactly_50_coins", 50, Video::Complete, false, 0, true, false},
    {"49_coins_no_video", 49, Video::None, false, 49, false, false},
    {"49_coins_a_video_that_finishes", 49, Video::Complete, false, 49, true, false},
    {"49_coins_a_video_that_fails", 49, Video::Fail, false, 49, false, true},
    {"49_coins_a_video_that_is_skipped", 49, Video::Skip, false, 49, false, true},
    {"49_coins_in_debug_mode", 49, Video::Complete, true, 49, true, false},
};

class HudHintBuyTest : public HudHintTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(HudHintBuyTest, BuyingAHint) {
    const BuyCase& c = GetParam();
    OpenWith(c.coins, c.video, c.debug);
    Tap("Hint");
    EXPECT_TRUE(SoundingAnywhere("SoundButton"));
    Run(kVideo);
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(Shown("HintPanel"), c.bought);
    if (c.bought) {
        EXPECT_EQ(HintText(), "The picture is not where it belongs.");
    }
    EXPECT_EQ(Clicks("gameplay_hint_button"), 1u);
    EXPECT_EQ(Shown("NoVideoNote"), c.video == Video::None);
    EXPECT_EQ(Dimmed("Hint"), c.video == Video::None) << "a control that needs a video none can give";
    // Which of the two lines a failed or skipped video writes is the ads manager's rule.
    EXPECT_EQ(Logged("fail video") + Logged("skip video"), c.videoLost ? 1u : 0u);
    // The icons follow the coins the moment they change.
    bool videoMode = c.coinsAfter < 50;
    EXPECT_EQ(Shown("Hint/VideoBadge"), videoMode);
    EXPECT_EQ(Shown("Skip/VideoBadge"), videoMode);
    EXPECT_EQ(Shown("Hint/PointBadge"), !videoMode);
    EXPECT_EQ(Shown("Skip/PointBadge"), !videoMode);
    EXPECT_EQ(hud().textCoin->text, std::to_string(c.coinsAfter));
    EXPECT_EQ(Errors(), 0u);
}
INSTANTIATE_TEST_SUITE_P(Cases, HudHintBuyTest, ::testing::ValuesIn(kBuyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudHintTest, SuccessiveHintsShowTheRowsHintsInOrderThenTheLastAgainEachPaid) {
    OpenWith(200, Video::None);
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        hud().Hint();
        shown.push_back(HintText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"The picture is not where it belongs.",
                                               "Touch the screen and move the picture.",
                                               "Drag the picture onto its marked spot.",
                                               "Drag the picture onto its marked spot."}));
    EXPECT_EQ(Coins(), 0);
}

struct HintReset {
    const char* name;
    std::function<void(HUDPanelController&)> change;
};
void PrintTo(const HintReset& c, std::ostream* out) { *out << c.name; }

const HintReset kHintResets[] = {
    {"retry", [](HUDPanelController& hud) { hud.ResetLevel(); }},
    {"skip", [](HUDPanelController& hud) { hud.SkipLevel(); }},
    {"completed_level", [](HUDPanelController& hud) { hud.NextLevel(); }},
    {"jump", [](HUDPanelController& hud) {
         hud.ifCheat->set_text("1");
         hud.SetCheatLevel();
     }},
};

class HudHintResetTest : public HudHintTest, public ::testing::WithParamInterface<HintReset> {};

TEST_P(HudHintResetTest, TheHintsStartAgain) {
    OpenWith(500, Video::None);
    hud().Hint();
    hud().Hint();
    ASSERT_EQ(hud().countShowHint(), 2);
    GetParam().change(hud());
    EXPECT_EQ(hud().countShowHint(), 0);
    if (record().currentLevel == 1) {
        hud().Hint();
        EXPECT_EQ(HintText(), "The picture is not where it belongs.");
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, HudHintResetTest, ::testing::ValuesIn(kHintResets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudHintTest, ALevelWithoutAHintSellsNone) {
    OpenWith(120, Video::Complete);
    record().currentLevel = 2;  // the test level's row has no hint
    levels().LoadLevel(2);
    Run(0.1);
    hud().Hint();
    FillRate(1);
    SetCoins(10);
    Run(0.1);
    hud().Hint();
    Run(kVideo);
    EXPECT_EQ(Coins(), 10);
    EXPECT_FALSE(Shown("HintPanel"));
    EXPECT_TRUE(Events("ad_rv_click").empty()) << "no video is asked for";
    EXPECT_EQ(Errors("level 2 has no hint"), 2u);

    record().currentLevel = 7;  // no row at all: no read out of the table
    hud().UpdateLevel();
    hud().Hint();
    EXPECT_EQ(Errors("level 7 has no design row"), 1u);
}

// Skips, on the test level that can be won.
using HudSkipTest = HudBuyTest;

class HudSkipBuyTest : public HudBuyTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(HudSkipBuyTest, BuyingASkip) {
    const BuyCase& c = GetParam();
    OpenWith(c.coins, c.video, c.debug);
    EndGameCounter ends;
    CountEndGame(ends);
    bool markShown = false;
    vel::Vector3 markAt;
    EventDispatcher::Instance().RegisterListener(EventID::ShowEndGame, [&](vel::Component*, const std::any&) {
        engine().Post([&] {  // once the mark is placed
            markShown = levels().success->activeSelf();
            markAt = levels().camera->WorldToScreenPoint(levels().success->transform().position());
        });
    });
    Tap("Skip");
    EXPECT_TRUE(SoundingAnywhere("SoundButton"));
    Run(kVideo);
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(ends.wins, c.bought ? 1 : 0);
    EXPECT_EQ(markShown, c.bought);
    EXPECT_EQ(Clicks("gameplay_skip_button"), 1u);
    EXPECT_EQ(Shown("NoVideoNote"), c.video == Video::None);
    // Which of the two lines a failed or skipped video writes is the ads manager's rule.
    EXPECT_EQ(Logged("fail video") + Logged("skip video"), c.videoLost ? 1u : 0u);
    EXPECT_EQ(window().gameObject().activeInHierarchy(), c.bought);
    if (c.bought) {
        EXPECT_TRUE(window().isWin());
        // The mark shows at the HUD's centre, the middle of the screen.
        EXPECT_NEAR(markAt.x, 360, 1);
        EXPECT_NEAR(markAt.y, 640, 1);
    }
    EXPECT_EQ(Errors(), 0u);
}
INSTANTIATE_TEST_SUITE_P(Cases, HudSkipBuyTest, ::testing::ValuesIn(kBuyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudSkipTest, ASkipAfterAResultChargesNothingAndAWinAfterASkipIsNotASecondWin) {
    OpenWith(200, Video::None);
    EndGameCounter ends;
    CountEndGame(ends);
    hud().SkipLevel();
    EXPECT_EQ(Coins(), 150);
    hud().SkipLevel();  // the level has ended
    TapAt(kWinButton);  // the level's own win comes later
    Run(2.5);
    EXPECT_EQ(Coins(), 150);
    EXPECT_EQ(ends.wins, 1);
    EXPECT_EQ(Events("level_win").size(), 1u);
}

TEST_F(HudSkipTest, ASkipVideoThatEndsAfterTheLevelWasReplacedDoesNothing) {
    OpenWith(10, Video::Complete);
    EndGameCounter ends;
    CountEndGame(ends);
    hud().SkipLevel();
    levels().LoadLevel(1);  // the level is replaced while the video plays
    Run(kVideo);
    EXPECT_EQ(ends.wins, 0);
    EXPECT_TRUE(levels().isGameplaying);
    EXPECT_FALSE(levels().success->activeSelf());
}

}  // namespace
}  // namespace play_test
