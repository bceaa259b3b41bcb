/*
 * Plays the "ModePlay" scene with scripted taps and checks what follows in the level, its success
 * and fail marks, the ShowEndGame posts and the analytics log. StartAndPlay comes first in a test,
 * because the helpers and checks reach through the running level manager. Tests that count endings
 * register their counter before the tap, so an early post is not missed. Game time moves only when
 * a test runs the engine, so the order and length of those runs are part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "levels/LevelTestController.h"
#include "play/PlayStartup.h"
#include "platform/core/Input.h"
#include "platform/scene/SceneScreenshot.h"

namespace play_test {
namespace {

constexpr vel::Vector2 kWinButton{200, 170};
constexpr vel::Vector2 kLoseButton{520, 170};

class PlaySceneTest : public PlayTest {
protected:
    // The three frames run here already count towards the waits that follow a tap.
    void Tap(vel::Vector2 at) {
        auto script = std::make_shared<vel::ScriptedInput>();
        script->Tap(at);
        engine().input().Play(script);
        engine().RunFrames(3);
    }
    // Looked up again on each call, so the result belongs to the level loaded at that moment.
    vel::Transform& Hulk() { return *levels().currentLevel->transform().Find("LevelTest/Canvas/Hulk"); }
    // A failed save marks the test as failed but lets it go on; the path is returned so that a
    // caller can read the picture back.
    std::string Shot(const std::string& name) {
        std::string path = vel::test::OutputPath(name).string();
        EXPECT_TRUE(vel::SaveSceneScreenshot(engine(), path));
        return path;
    }
};

TEST_F(PlaySceneTest, TappingTheWinButtonWinsTheTestLevel) {
    StartAndPlay();
    EndGameCounter ends;
    CountEndGame(ends);
    Shot("test-level.png");

    Tap(kWinButton);
    vel::TrackEntry* run = Hulk().gameObject().GetComponent<vel::SkeletonGraphic>()->state().GetCurrent(0);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetAnimation().Name(), "Run");
    // The tap has only started the sequence; the win is posted later, once the growth has ended.
    EXPECT_EQ(ends.wins, 0);
    engine().RunSeconds(0.6);  // past the half second: the hulk is drawn over the buttons
    EXPECT_EQ(Hulk().GetSiblingIndex(), Hulk().parent()->childCount() - 1);
    engine().RunSeconds(0.5);  // the growth has ended: the success mark appears on him
    EXPECT_EQ(ends.wins, 1);
    EXPECT_NEAR(Hulk().localScale().x, 1.5f, 1e-4);
    ASSERT_TRUE(levels().success->activeSelf());
    EXPECT_FALSE(levels().isGameplaying);
    engine().RunSeconds(0.3);
    Shot("test-level-win.png");
    EXPECT_TRUE(Events("level_win").empty());  // not before the mark has fully appeared

    engine().RunSeconds(1);
    EXPECT_FALSE(levels().success->activeSelf());
    // The whole list is compared, so a wrong order, a repeat or an extra level event fails.
    EXPECT_EQ(LevelEventNames(), (std::vector<std::string>{"level_start", "level_win", "level_end"}));
    auto end = Events("level_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(Text(end[0], "level_id"), "01");
    EXPECT_EQ(Text(end[0], "level_retry"), "00");
    EXPECT_EQ(Text(end[0], "result"), "win");
    std::vector<std::string> properties;
    for (const auto& p : Properties())
        if (p.name == "game_count" || p.name == "level_id_origin" || p.name == "best_level") properties.push_back(p.name + "=" + p.value);
    // Rows are kept in the order they were sent, so a property sent twice would add an entry and
    // fail here.
    EXPECT_EQ(properties, (std::vector<std::string>{"game_count=01", "level_id_origin=901", "best_level=01"}));

    // A second tap on the win button must not win twice.
    Tap(kWinButton);
    // Longer than the 1.1 seconds the first win was given, so a second one would have time to
    // show.
    engine().RunSeconds(2);
    EXPECT_EQ(ends.wins, 1);
    EXPECT_EQ(Events("level_win").size(), 1u);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(PlaySceneTest, TappingTheLoseButtonShowsTheFailureMarkThere) {
    StartAndPlay();
    EndGameCounter ends;
    CountEndGame(ends);
    Tap(kLoseButton);
    // A loss is posted within the tap's own three frames, with no growth to wait for.
    EXPECT_EQ(ends.losses, 1);
    ASSERT_TRUE(levels().fail->activeSelf());
    // The mark stands in the world, so the level's camera projects it back to the screen to
    // compare it with the tapped point.
    vel::Vector3 at = levels().camera->WorldToScreenPoint(levels().fail->transform().position());
    EXPECT_NEAR(at.x, kLoseButton.x, 1);
    EXPECT_NEAR(at.y, kLoseButton.y, 1);
    engine().RunSeconds(0.4);
    Shot("test-level-lose.png");
    engine().RunSeconds(1);
    EXPECT_FALSE(levels().fail->activeSelf());
    EXPECT_TRUE(Events("level_win").empty());
    EXPECT_TRUE(Events("level_end").empty());
}

TEST_F(PlaySceneTest, ALevelDestroyedMidSequenceLeavesNothingRunning) {
    StartAndPlay();
    EndGameCounter ends;
    CountEndGame(ends);
    Tap(kWinButton);
    levels().LoadLevel(1);  // the retry, before the timer and the growth have ended
    engine().RunSeconds(2);
    EXPECT_EQ(ends.wins, 0);
    EXPECT_FALSE(levels().success->activeSelf());
    EXPECT_TRUE(levels().isGameplaying);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(PlaySceneTest, TheHeroineShowsEachOutfitInThePlayScene) {
    StartAndPlay();
    MCController& heroine = *levels().mcController;
    heroine.transform().SetParent(nullptr, false);
    heroine.transform().set_position({0, 1.5f, 0});  // in the sky above the test level's hulk
    // Holds whole file contents: two outfits that look the same collapse into one entry and the
    // count falls below six.
    std::set<std::string> pictures;
    for (const char* clothes : {"Clothes/Skin _Default", "Clothes/Night_Club_Dress", "Clothes/Towel", "Clothes/Bikini",
                                "Clothes/Leaf_Dress", "Clothes/Red_Dress"}) {
        heroine.setClothesSkin(clothes);
        engine().Tick();
        // "Clothes/Skin _Default" loses its first 8 characters and its space becomes an
        // underscore, giving "heroine-Skin__Default.png".
        std::string name = std::string(clothes).substr(std::string("Clothes/").size());
        std::replace(name.begin(), name.end(), ' ', '_');
        std::ifstream png(Shot("heroine-" + name + ".png"), std::ios::binary);
        pictures.insert(std::string(std::istreambuf_iterator<char>(png), {}));
    }
    EXPECT_EQ(pictures.size(), 6u);  // every outfit changes what the player sees
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace play_test
