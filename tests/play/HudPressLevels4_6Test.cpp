// In the pipes, the dress and the dog levels, a finger that comes down on the HUD belongs to the
// HUD: dragged on over the level's pieces and let go on their goals, it takes nothing, draws
// nothing and leaves the hint up, while a press in the level itself does hide the hint.
#include <gtest/gtest.h>

#include <functional>

#include "levels/Level4Controller.h"
#include "levels/Level5Controller.h"
#include "levels/Level6Controller.h"
#include "play/PlayHarness.h"

namespace play_test {
namespace {

struct PressCase {
    int level;
    const char* piece;  // what the finger passes over, then where it lets go
    const char* goal;
    const char* moved;  // what a press in the level would take
    std::function<vel::GameObject*(vel::GameObject& level)> hint;
    std::function<bool(vel::GameObject& level)> untouched;  // the level's own state after the drag
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << "level " << c.level; }

vel::Vector3 At(vel::GameObject& level, const char* path) { return level.transform().Find(path)->position(); }

class HudPressLevelsTest : public PlayHarness, public ::testing::WithParamInterface<PressCase> {};

TEST_P(HudPressLevelsTest, ADragThatBeganOnTheHudMovesNothingInTheLevel) {
    const PressCase& c = GetParam();
    StartAtLevel(c.level);
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 20));
    ASSERT_TRUE(c.hint(Level()) && c.hint(Level())->activeSelf());
    const vel::Vector3 before = At(Level(), c.moved);

    Perform(Gestures::Polyline({HudPoint("Hint"), LevelPoint(c.piece), LevelPoint(c.goal)}, 0.8));
    RunSeconds(0.5);
    EXPECT_TRUE(Playable());
    EXPECT_TRUE(c.hint(Level())->activeSelf()) << "the hint stays up";
    EXPECT_TRUE(c.untouched(Level()));
    const vel::Vector3 after = At(Level(), c.moved);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);

    // The same finger coming down in the level is the level's.
    Tap(LevelPoint(c.goal));
    EXPECT_FALSE(c.hint(Level())->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    PipesDressDog, HudPressLevelsTest,
    ::testing::Values(
        PressCase{4, "GameScreen/mainPlay/red1", "GameScreen/mainPlay/red2", "GameScreen/mainPlay/red1",
         [](vel::GameObject& l) { return l.GetComponent<Level4Controller>()->hintObject.get(); },
         [](vel::GameObject& l) {
             auto* c = l.GetComponent<Level4Controller>();
             return !c->isPress && !c->isConnectRed && !c->lineConnect->gameObject().activeSelf();
         }},
        PressCase{5, "GameScreen/correctOldDress", "GameScreen/newDress", "GameScreen/oldDress",
         [](vel::GameObject& l) { return l.GetComponent<Level5Controller>()->hintObject.get(); },
         [](vel::GameObject& l) {
             auto* c = l.GetComponent<Level5Controller>();
             return !c->isPressed && c->currentPhase == Level5Controller::Level5Phase::Phase1 &&
                    c->oldDress->activeSelf();
         }},
        PressCase{6, "GameScreen/Dog", "GameScreen/NPC/Man", "GameScreen/Dog",
         [](vel::GameObject& l) { return l.GetComponent<Level6Controller>()->hintObject.get(); },
         [](vel::GameObject& l) {
             auto* c = l.GetComponent<Level6Controller>();
             return !c->isPressed && !c->DogAnim->activeSelf();
         }}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace play_test
