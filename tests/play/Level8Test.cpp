// Level 8 played as a person would: the chosen boy walks in with her, the rival taunts them, and
// the spider is dragged from its web onto the rival, who runs off with it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "levels/ChosenBoy.h"
#include "play/CoupleLevelsSupport.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/UiSystem.h"

namespace play_test {
namespace {

// Plays level 8 from the couple's entrance to the rival's flight, by dragging the spider with a
// simulated finger. The helpers look up the spider, the rival and the boy anew on each call, so
// they need a started level and give current positions, which the drags rely on after anything has
// moved. One test runs once for each stored choice and checks the boy who walks in; two follow the
// drag, with its drop on the rival or elsewhere. The last needs no level and checks the bounds of
// the drop zone by a direct call.
class Level8Test : public CoupleLevelsTest {
protected:
    Level8Controller& level() { return Controller<Level8Controller>(); }
    vel::Transform& Spider() { return level().spider->transform(); }
    vel::Transform& Rival() { return LevelObject("GameScreen/girlCharacter/Girl"); }
    vel::Vector3 RivalFace() { return Rival().position() + vel::Vector3{0, 3.2f, 0}; }
    vel::Transform& Boy() { return *LevelObject("GameScreen/boyChacracter").GetChild(0); }
};

struct BoyCase {
    const char* name;
    // Empty means no choice is stored at all, which is not the same as a stored 0, though both
    // bring the modest boy.
    std::optional<int> stored;
    const char* look;
    vel::Vector3 spot;
};

class Level8BoyTest : public Level8Test, public ::testing::WithParamInterface<BoyCase> {};

// Whichever boy she chose walks in hand in hand with her, at his spot, and all four figures the
// story needs are on the screen when the spider comes.
TEST_P(Level8BoyTest, TheChosenBoyWalksInWithHer) {
    const BoyCase& c = GetParam();
    // The callback stores the choice ahead of the level's start, as the boy's look is checked
    // right after with no time run in between.
    StartAtLevel(8, [&c] {
        if (c.stored) vel::PlayerPrefs::SetInt("Selected_Boy", *c.stored);
    });
    vel::Transform& parent = LevelObject("GameScreen/boyChacracter");
    EXPECT_EQ(BoyLook(parent), c.look);
    EXPECT_NEAR(Boy().localPosition().x, c.spot.x, 1e-5);
    EXPECT_NEAR(Boy().localPosition().y, c.spot.y, 1e-5);
    EXPECT_NEAR(Boy().localPosition().z, c.spot.z, 1e-5);
    // The controller must hold the animation of the boy now in the scene; otherwise the walk
    // checked below would play on another object.
    EXPECT_EQ(level().boyAnim.get(), Boy().gameObject().GetComponentInChildren<vel::SkeletonAnimation>(true));
    Run(1.0);
    EXPECT_EQ(level().boyAnim->state().GetCurrent(0)->GetAnimation().Name(), "Walk_Hold_Hand");
    EXPECT_EQ(Heroine().mcAnimState->GetCurrent(0)->GetAnimation().Name(), "Walk_Hold_Hand");
    ASSERT_TRUE(RunTill([&] { return Playable(); }, 10));
    for (auto [what, where] : {std::pair{"the heroine", Heroine().transform().position()},
                               std::pair{"the boy", level().boyAnim->transform().position()},
                               std::pair{"the rival", Rival().position()}, std::pair{"the spider", Spider().position()}})
        EXPECT_TRUE(OnScreen(ScreenOfWorld(where))) << what;
    EXPECT_TRUE(Active("GameScreen/spiderWeb"));
    EXPECT_TRUE(Active("GameScreen/hintObject"));
    EXPECT_EQ(Errors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Choices, Level8BoyTest,
                         ::testing::Values(BoyCase{"NothingStored", std::nullopt, "boyNgheo", ChosenBoy::kNgheoPosition},
                                           BoyCase{"TheModestBoy", 0, "boyNgheo", ChosenBoy::kNgheoPosition},
                                           BoyCase{"TheRichBoy", 1, "boyGiau", ChosenBoy::kGiauPosition}),
                         [](const ::testing::TestParamInfo<BoyCase>& info) { return std::string(info.param.name); });

TEST_F(Level8Test, TheSpiderDraggedOntoTheRivalSendsHerRunning) {
    OpenForInput(8);
    Run(1);  // the spider drops down its thread
    // Both points are taken after the spider has dropped, because a press at its earlier place
    // would miss it.
    ScreenPoint from = ScreenOfWorld(Spider().position()), to = ScreenOfWorld(RivalFace());
    // The false leaves the finger down at the end of the drag, so the held spider can be checked
    // before ReleaseAt lifts it.
    Begin(DragScript(from, to, 0.5, false));
    FinishGesture();
    EXPECT_FALSE(Active("GameScreen/hintObject")) << "the press hides the hint";
    EXPECT_NEAR(Spider().position().z, -10, 1e-4) << "held above the scene";
    Picture held = Shot("level8_spider_held.png");
    ExpectDrawnAt(held, Spider().position(), "the spider", 20);
    ExpectDrawnAt(held, Rival().position() + vel::Vector3{0, 2, 0}, "the rival");
    EXPECT_TRUE(Playable()) << "nothing happens before the release";
    ReleaseAt(to);
    EXPECT_FALSE(Playable());
    EXPECT_EQ(Logged("--Step 3"), 1u);
    EXPECT_EQ(Spider().parent(), &LevelObject("GameScreen/girlCharacter"));
    vel::Vector3 spider = Spider().position(), face = RivalFace();
    // Only x and y count, as the spider was just held at z -10. A gap of 0.6 by 0.8 gives 1.0 and
    // is already too far.
    EXPECT_LT(std::hypot(spider.x - face.x, spider.y - face.y), 1.0f) << "it clings to her face";
    Run(1.15);
    EXPECT_EQ(level().girlAnim->state().GetCurrent(0)->GetAnimation().Name(), "Runaway");
    EXPECT_EQ(Heroine().emotionSkin, "Emotions/Smile");
    Picture running = Shot("level8_rival_runs.png");
    ExpectDrawnAt(running, Spider().position(), "the spider on the running rival", 20);
    Run(2.8);
    EXPECT_FALSE(OnScreen(ScreenOfWorld(Rival().position() + vel::Vector3{1, 0, 0}))) << "she ran off";
    Picture ending = Shot("level8_ending.png");
    ExpectDrawnAt(ending, Heroine().transform().position() + vel::Vector3{0, 2, 0}, "the heroine");
    ExpectWonAndPaid(8);
}

TEST_F(Level8Test, ASpiderDroppedElsewhereStaysAndCanBePickedUpAgain) {
    OpenForInput(8);
    Run(1);
    vel::Vector3 elsewhere{0.5f, 0.5f, 0};
    Drag(ScreenOfWorld(Spider().position()), ScreenOfWorld(elsewhere), 0.5);
    EXPECT_TRUE(Playable());
    EXPECT_NEAR(Spider().position().x, elsewhere.x, 0.05);
    EXPECT_NEAR(Spider().position().y, elsewhere.y, 0.05);
    Run(1);
    EXPECT_NEAR(Spider().position().x, elsewhere.x, 0.05) << "it stays where it was dropped";
    // A drag that starts away from the spider does not take it.
    Drag(ScreenOfWorld({-3, 3, 0}), ScreenOfWorld(RivalFace()), 0.5);
    // That drag ended on the rival's face, where a carried spider would have ended the level, so
    // being playable shows it was left behind.
    EXPECT_TRUE(Playable());
    EXPECT_NEAR(Spider().position().x, elsewhere.x, 0.05);
    Drag(ScreenOfWorld(Spider().position()), ScreenOfWorld(RivalFace()), 0.5);
    EXPECT_FALSE(Playable());
    ExpectWonAndPaid(8);
}

// The zone runs from 6.4 to below 8.5 in x and strictly between -11.7 and -4.6 in y.
TEST(Level8DropZone, CountsFromItsLeftEdgeUpToButNotIncludingItsOtherEdges) {
    struct Case {
        float x, y;
        bool counts;
    };
    // Each edge gets a pair 0.01 apart while the other coordinate stays well inside: at y -8, x
    // 6.4 counts and 6.39 does not.
    const Case cases[] = {
        {6.4f, -8, true},   {8.5f, -8, false},  {8.49f, -8, true}, {6.39f, -8, false},
        {7, -4.6f, false},  {7, -11.7f, false}, {7, -4.61f, true}, {7, -11.69f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Level8Controller::InDropZone({c.x, c.y, 0}), c.counts) << c.x << ", " << c.y;
}

}  // namespace
}  // namespace play_test
