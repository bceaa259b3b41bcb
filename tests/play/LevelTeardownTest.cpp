// A level torn down while its script runs: the HUD's retry during each fade (the rating popup's
// reload does this for real over a level's opening) and a retry tapped in the middle of each
// ending. The new level must run alone: none of the old level's log lines, sounds, moves or
// results follow, and the heroine is alive and placed by the new level.
#include <gtest/gtest.h>

#include <map>

#include "levels/Level1Controller.h"
#include "levels/Level2Controller.h"
#include "levels/Level3Controller.h"
#include "platform/scene/DestructibleSprite.h"
#include "play/PlayHarness.h"

namespace play_test {
namespace {

struct LevelScriptRun {
    int level;
    std::vector<std::string> lines;    // what one run logs from its start to its opening for input
    std::string heroineParent;         // her parent in the level once it is open
    std::vector<std::string> sounding; // the clips a fresh level plays once open
};
const LevelScriptRun kScripts[] = {
    {1, {"Talk!", "Angry", "Move"}, "GameScreen/mainCharacterGamePlay", {"Scan1", "Scan2", "Scan3"}},
    {2, {"Talk! : You can stop hiding"}, "GameScreen/mainCharacter", {}},
    {3, {"Step 1", "Step 2"}, "GameScreen/MCObject", {"WomanSmirk"}},
};
const char* const kAllClips[] = {"Footsteps", "Notice", "Scan1", "Scan2", "Scan3", "WearGlass", "DoorKnock", "Erase",
                                 "Kiss", "Surprise", "MaleRun", "MaleBreath", "WomanSmirk", "Click", "Slap",
                                 "Fighting", "DialUp", "Run", "Cry", "WomanLaughing"};

class LevelTeardownTest : public PlayHarness {
public:
    /// Retries now (by the HUD's call, or by a tap on its retry button), then checks that the new
    /// level runs exactly as a fresh one up to its opening, and a little past it.
    void RetryAndCheck(const LevelScriptRun& script, bool tap, const std::string& when) {
        SCOPED_TRACE("level " + std::to_string(script.level) + ", retry " + when);
        std::map<std::string, std::size_t> before;
        for (const auto& line : script.lines) before[line] = Logged(line);
        vel::GameObject* old = levels().currentLevel.get();
        if (tap) Tap(HudPoint("Retry"));
        else Hud().ResetLevel();
        ASSERT_NE(levels().currentLevel.get(), old);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 15));
        RunSeconds(1);
        for (const auto& line : script.lines) EXPECT_EQ(Logged(line) - before[line], 1u) << line;
        EXPECT_FALSE(Mark().shown);
        ASSERT_TRUE(levels().mcController);
        EXPECT_TRUE(levels().mcController->gameObject().activeInHierarchy());
        EXPECT_EQ(levels().mcController->transform().parent(), &LevelObject(script.heroineParent));
        for (const char* clip : kAllClips) {
            bool expected = std::find(script.sounding.begin(), script.sounding.end(), clip) != script.sounding.end();
            EXPECT_EQ(Sounding(clip), expected) << clip;
        }
    }
    void OpenForInput() { ASSERT_TRUE(RunUntil([&] { return Playable(); }, 20)); }
};

TEST_F(LevelTeardownTest, Level1RetriedInEachFadeAndInItsEnding) {
    const LevelScriptRun& s = kScripts[0];
    StartAtLevel(1);
    RunSeconds(0.3);  // the first fade
    RetryAndCheck(s, false, "in the opening fade");
    Hud().ResetLevel();
    RunSeconds(9.8);  // the walk has ended: the fade to her desk
    RetryAndCheck(s, false, "in the fade to the desk");
    vel::Vector2 photo = LevelPoint("GameScreen/screenThought"), frame = LevelPoint("GameScreen/correctScreenPos");
    Drag(photo, frame, 0.5);
    RunSeconds(2);  // between the snap and the win
    RetryAndCheck(s, true, "in the ending");
    EXPECT_EQ(Logged("Talk!"), 4u) << "four runs reached their bubble: none of the torn-down ones";
}

TEST_F(LevelTeardownTest, Level2RetriedInItsFadeAndInItsEnding) {
    const LevelScriptRun& s = kScripts[1];
    StartAtLevel(2);
    RunSeconds(0.3);
    RetryAndCheck(s, false, "in the opening fade");
    auto& level = Controller<Level2Controller>();
    vel::Transform& bricks = level.destructible->transform();
    ScreenPoint c = ScreenOf(bricks);
    Begin(Gestures::Rub({c.x - 230, c.y - 300, 460, 600}, 2, 4));
    ASSERT_TRUE(RunUntil([&] { return !Playable(); }, 3));
    engine().input().Play(nullptr);
    Release();
    RunSeconds(0.2);  // the wall is still up: its hiding and the win are pending
    RetryAndCheck(s, true, "in the ending");
    EXPECT_TRUE(Controller<Level2Controller>().classWall->activeSelf());
}

TEST_F(LevelTeardownTest, Level3RetriedInItsFadeAndInBothEndings) {
    const LevelScriptRun& s = kScripts[2];
    StartAtLevel(3);
    RunSeconds(0.3);
    RetryAndCheck(s, false, "in the opening fade");
    Tap(LevelPoint("GameScreen/boxSlap"));
    RunSeconds(2);  // in the fight cloud
    RetryAndCheck(s, true, "in the slap's fight");
    EXPECT_TRUE(Controller<Level3Controller>().MCObject->activeSelf());
    Tap(LevelPoint("GameScreen/boxMobile"));
    RunSeconds(3);  // the friends are running in
    RetryAndCheck(s, true, "while her friends run in");
    EXPECT_NEAR(LevelObject("GameScreen/QC_Boy").position().x, -7.6, 0.01) << "the old tween does not move the new friend";
}

}  // namespace
}  // namespace play_test
