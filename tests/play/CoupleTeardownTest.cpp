// A retry that tears levels 7 to 9 down in the middle of their script: none of the old level's
// delayed steps, tween endings or ad outcomes may reach the heroine, the HUD or the stored choice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "play/CoupleLevelsSupport.h"

namespace play_test {
namespace {

class CoupleTeardownTest : public CoupleLevelsTest {
protected:
    HUDPanelController& hud() { return *levels().uiPanelControl; }
    void Solve(int level) {
        if (level == 7) {
            Tap(LevelPoint("GameScreen/BoyNgheoButton"));
            Run(0.2);
            Tap(LevelPoint("GameScreen/BoyNgheoConfirmDialog/OK"));
        } else if (level == 8) {
            Run(1);  // the spider drops down its thread
            vel::Vector3 face = LevelObject("GameScreen/girlCharacter/Girl").position() + vel::Vector3{0, 3.2f, 0};
            Drag(ScreenOf(LevelObject("GameScreen/spiderWeb/spider")), ScreenOfWorld(face), 0.5);
        } else {
            vel::Vector3 bush = LevelObject("GameScreen/Bush").position();
            ScreenPoint c = ScreenOfWorld(bush);
            Rub({c.x - 140, c.y - 110, 280, 220}, 2.0, 7);
        }
    }
};

TEST_F(CoupleTeardownTest, ARetryDuringTheFadeOrTheEndingRunsNothingOfTheOldLevel) {
    struct Case {
        int level;
        bool inEnding;  // else during the opening fade
    };
    for (Case c : {Case{7, false}, Case{7, true}, Case{8, false}, Case{8, true}, Case{9, false}, Case{9, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.inEnding ? " in its ending" : " in its fade"));
        StartAtLevel(c.level);
        if (c.inEnding) {
            ASSERT_TRUE(RunTill([&] { return Playable(); }, 20));
            Solve(c.level);
            ASSERT_FALSE(Playable()) << "solved";
            Run(0.6);
        } else {
            Run(0.25);
        }
        vel::GameObject* old = &Level();
        std::size_t steps = Logged("Step 1");
        hud().ResetLevel();
        Run(0.1);
        ASSERT_NE(&Level(), old);
        // Long enough for every step of the old script to have come due.
        Run(4.5);
        EXPECT_EQ(Logged("Step 1"), steps + 1) << "only the new level's own script";
        EXPECT_FALSE(Mark().shown) << "no win of the old level";
        EXPECT_EQ(Heroine().transform().parent(), &LevelObject("GameScreen/mainCharacter"));
        EXPECT_TRUE(Heroine().emotionSkin != "Emotions/Smile" || c.level != 8) << "the old ending's smile";
        EXPECT_EQ(Wins(), 0);
        EXPECT_EQ(Errors(), 0u);
        // The next case starts from a fresh scene.
        ASSERT_TRUE(vel::SceneManager::LoadScene("ModePlay"));
        Run(0.1);
        vel::PlayerPrefs::DeleteKey("Selected_Boy");
    }
}

TEST_F(CoupleTeardownTest, AVideoThatFinishesAfterARetryChoosesNobody) {
    ScriptVideos({vel::RewardedOutcome::Complete});
    OpenForInput(7);
    Run(kLoad + 0.2);
    Tap(LevelPoint("GameScreen/BoyGiauButton"));
    ASSERT_TRUE(Controller<Level7Controller>().videoPending());
    hud().ResetLevel();  // what the rating popup's reload does while the ad plays
    Run(kAd + kLate + kGrace + 0.5);
    EXPECT_EQ(Events("ad_rv_success").size(), 1u) << "the video did finish";
    EXPECT_EQ(SelectedBoy(), -1) << "the old level's choice is not stored";
    EXPECT_FALSE(Mark().shown);
    EXPECT_FALSE(Playable()) << "the new level plays its intro";
}

}  // namespace
}  // namespace play_test
