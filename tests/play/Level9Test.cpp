// Level 9 played as a person would: the stalker pops up behind the bush and snaps the couple;
// rubbing the bush away exposes him, he flees, and the couple walks off hand in hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/CoupleLevelsSupport.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/scene/Renderer.h"

namespace play_test {
namespace {

class Level9Test : public CoupleLevelsTest {
protected:
    Level9Controller& level() { return Controller<Level9Controller>(); }
    float Left() { return level().destructible->RemainingAlphaRatio(); }
    vel::Transform& Bush() { return LevelObject("GameScreen/Bush"); }
    vel::Transform& Stalker() { return LevelObject("GameScreen/stalker"); }
    /// The bush on the screen, in reference pixels.
    vel::Rect BushArea(float margin = 0) {
        ScreenPoint c = ScreenOfWorld(Bush().position());
        float w = 4.4f * 64 - 2 * margin, h = 3.4f * 64 - 2 * margin;
        return {c.x - w / 2, c.y - h / 2, w, h};
    }
};

TEST_F(Level9Test, TheStalkerSnapsTheCoupleFromBehindTheBush) {
    StartAtLevel(9);
    EXPECT_EQ(Heroine().mcAnimation->sortingOrder, 4);
    ASSERT_TRUE(RunTill([&] { return Playable(); }, 8));
    EXPECT_NEAR(Stalker().position().y, -3.46, 0.01);
    EXPECT_EQ(level().stalkerAnim->state().GetCurrent(0)->GetAnimation().Name(), "Take_Picture");
    EXPECT_TRUE(Sounding("Shutter")) << "the shutter clicks while he shoots";
    EXPECT_EQ(Heroine().emotionSkin, "Emotions/Shock");
    EXPECT_EQ(level().boyAnim->sortingOrder, 5);
    EXPECT_TRUE(Active("GameScreen/hintObject"));
    for (auto [what, where] : {std::pair{"the heroine", Heroine().transform().position()},
                               std::pair{"the boy", level().boyAnim->transform().position()},
                               std::pair{"the stalker's head", Stalker().position() + vel::Vector3{0, 0.8f, 0}},
                               std::pair{"the bush", Bush().position()}})
        EXPECT_TRUE(OnScreen(ScreenOfWorld(where))) << what;
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(Level9Test, RubbingTheBushAwayChasesHimOffAndTheCoupleLeaves) {
    OpenForInput(9);
    Run(0.5);
    Picture before = Shot("level9_stalker_hiding.png");
    // One stroke down the left side of the bush: he shows through it.
    vel::Rect area = BushArea(20);
    DrawLine({{area.x + area.width * 0.3f, area.y + area.height}, {area.x + area.width * 0.3f, area.y}}, 0.8, false);
    EXPECT_TRUE(Sounding("Rustle")) << "leaves rustle under the finger";
    EXPECT_FALSE(Active("GameScreen/hintObject"));
    ReleaseAt({area.x, area.y});
    Run(0.1);
    EXPECT_FALSE(Sounding("Rustle")) << "and stop when it lifts";
    EXPECT_LT(Left(), 0.9f);
    EXPECT_GT(Left(), 0.1f);
    Picture half = Shot("level9_stalker_half_uncovered.png");
    ExpectDrawnAt(half, Stalker().position() + vel::Vector3{0, 0.5f, 0}, "the stalker showing through");
    ASSERT_TRUE(Playable());
    Rub(area, 2.0, 6);
    ASSERT_TRUE(RunTill([&] { return !Playable(); }, 1));
    EXPECT_LT(Left(), 0.1f);
    EXPECT_FALSE(Sounding("Shutter"));
    EXPECT_EQ(level().stalkerAnim->state().GetCurrent(0)->GetAnimation().Name(), "Run_Away");
    EXPECT_EQ(Stalker().localEulerAngles().y, 0) << "he turns to run";
    EXPECT_EQ(Heroine().emotionSkin, "Emotions/Joke");
    Run(1.0);
    Shot("level9_stalker_flees.png");
    auto walking = [&] { return level().boyAnim->state().GetCurrent(0)->GetAnimation().Name() == "Walk_Hold_Hand"; };
    ASSERT_TRUE(RunTill(walking, 4));
    EXPECT_FALSE(Active("GameScreen/stalker")) << "gone once he has run off";
    EXPECT_TRUE(Sounding("CoupleSteps"));
    Run(0.4);
    Picture leaving = Shot("level9_couple_leaves.png");
    ExpectDrawnAt(leaving, Heroine().transform().position() + vel::Vector3{0, 2, 0}, "the heroine leaving");
    ExpectDrawnAt(leaving, level().boyAnim->transform().position() + vel::Vector3{0, 2, 0}, "the boy leaving");
    float gap = level().boyAnim->transform().position().x - Heroine().transform().position().x;
    Run(1.0);
    EXPECT_NEAR(level().boyAnim->transform().position().x - Heroine().transform().position().x, gap, 0.01)
        << "they keep their distance, hand in hand";
    ExpectWonAndPaid(9);
}

TEST_F(Level9Test, FinishesOnTheFirstFrameWithLessThanATenthLeftEvenWithTheFingerLifted) {
    OpenForInput(9);
    // Stamps as a finger would leave them, over the bush row by row, with no finger down.
    vel::Rect area = BushArea();
    std::vector<ScreenPoint> spots;
    for (float y = area.y; y <= area.y + area.height; y += 24)
        for (float x = area.x; x <= area.x + area.width; x += 24) spots.push_back({x, y});
    std::size_t next = 0;
    auto stampUntil = [&](float below) {
        while (Left() >= below && next < spots.size()) level().Stamp(spots[next], spots[next]), ++next;
        return Left() < below;
    };
    ASSERT_TRUE(stampUntil(0.25f));
    engine().Tick();
    EXPECT_TRUE(Playable()) << "a quarter left: the bush still hides him";
    ASSERT_TRUE(stampUntil(0.1f));
    EXPECT_FALSE(engine().input().GetMouseButton());
    engine().Tick();
    EXPECT_FALSE(Playable()) << "the first frame under a tenth ends the rub";
    EXPECT_EQ(level().stalkerAnim->state().GetCurrent(0)->GetAnimation().Name(), "Run_Away");
    ExpectWonAndPaid(9);
}

// She is one object for the whole run: level 9 draws her in front of the bush's layer, and a
// level the tester jumps to from the debug panel must draw her as the play scene does.
TEST_F(Level9Test, AJumpAwayThroughTheDebugPanelGivesHerBackHerPlaySceneDrawing) {
    StartUp();
    DataCreatePlayer& r = record();
    r.currentLevel = 9;
    r.lastLevel = 9;
    GameManager::Instance()->SaveDataCreatePlayer();
    ASSERT_TRUE(vel::SceneManager::LoadScene("ModePlay"));
    engine().RunFrames(1);
    const int playScene = Heroine().mcAnimation->sortingOrder;
    const auto playMask = Heroine().mcAnimation->maskInteraction;
    Run(2);
    ASSERT_EQ(Heroine().mcAnimation->sortingOrder, 4);
    // The level the tester asks for: level 1 where it exists, else any level that sets no order.
    int target = vel::Resources::Load<vel::Template>("Prefabs/Levels/Level1") ? 1 : 7;
    HUDPanelController& hud = *levels().uiPanelControl;
    hud.ifCheat->set_text(std::to_string(target));
    hud.SetCheatLevel();
    Run(1);
    EXPECT_EQ(record().currentLevel, target);
    EXPECT_EQ(Heroine().mcAnimation->sortingOrder, playScene);
    EXPECT_EQ(Heroine().mcAnimation->maskInteraction, playMask);
}

}  // namespace
}  // namespace play_test
