// Level 1, the picture, played as a person would: the intro runs, the photo is dragged onto the
// evidence board's empty frame, and the end-of-level window pays.
#include <gtest/gtest.h>

#include "levels/DragObject2.h"
#include "levels/Level1Controller.h"
#include "play/PlayHarness.h"

namespace play_test {
namespace {

// Plays level 1 from its first frame to the payout, and checks that presses on the interface do
// not reach the photo. The first test runs the intro, drags past the frame with the finger held,
// and times the success mark from the moment the photo snaps. The second drags from the hint
// button, then from empty room, and compares the photo's position before and after. Photo and
// Frame read the live scene at each call, so a position needed later has to be saved before the
// gesture.
class Level1Test : public PlayHarness {
protected:
    Level1Controller& level() { return Controller<Level1Controller>(); }
    vel::Vector3 Photo() { return LevelObject("GameScreen/screenThought").position(); }
    vel::Vector3 Frame() { return LevelObject("GameScreen/correctScreenPos").position(); }
    bool HintShown() { return level().hintObject->activeInHierarchy(); }
    // A fatal assertion in a helper returns only from the helper, so the test body still goes on
    // when the level does not open within 20 seconds.
    void OpenForInput() { ASSERT_TRUE(RunUntil([&] { return Playable(); }, 20)); }
    /// The screen point that many pixels beside the photo, away from it.
    ScreenPoint Away() { return {ScreenOfWorld(Photo()).x - 160, ScreenOfWorld(Photo()).y - 250}; }
};

TEST_F(Level1Test, DraggingThePhotoOntoTheFrameSnapsItAndWins) {
    StartAtLevel(1);
    // Taking the rows here leaves only the win's rows for the second TakeRows near the end.
    SinkRows opening = TakeRows();
    EXPECT_EQ(opening.events, (std::vector<std::string>{"level_start"}));
    EXPECT_EQ(opening.properties, (std::vector<std::string>{"game_count=01", "level_id_origin=01"}));
    EXPECT_EQ(Text(Events("level_start")[0], "level_id"), "01");
    EXPECT_EQ(Text(Events("level_start")[0], "level_retry"), "00");

    RunSeconds(4.3);
    Picture intro = Shot("level1-intro.png");
    EXPECT_GT(intro.Colours(Around(ScreenOf(levels().mcController->transform()) + ScreenPoint{0, 150}, 40)), 8)
        << "the heroine stands in the room";
    OpenForInput();
    RunSeconds(0.3);
    Picture open = Shot("level1-open.png");
    EXPECT_TRUE(HintShown());
    EXPECT_GT(open.Colours(Around(ScreenOfWorld(Photo()), 60)), 8) << "the photo is on screen";

    // The drag begins away from the photo, follows the frame's direction and goes on past it.
    ScreenPoint from = Away();
    ScreenPoint frame = ScreenOfWorld(Frame()), photo = ScreenOfWorld(Photo());
    // The photo moves by as much as the finger does, so a factor of 1 would end exactly on the
    // frame. With 1.4 a photo 300 pixels away gets a 420 pixel drag, and the snap falls in the
    // middle of it.
    ScreenPoint past{from.x + (frame.x - photo.x) * 1.4f, from.y + (frame.y - photo.y) * 1.4f};
    Begin(DragScript(from, past, 0.5, false));
    ASSERT_TRUE(RunUntil([&] { return !Playable(); }, 1));
    double snappedAt = Now();
    EXPECT_FALSE(HintShown());
    // Exact equality: the snap has to put the photo on the frame's own coordinates, not merely
    // near them.
    EXPECT_EQ(Photo().x, Frame().x);
    EXPECT_EQ(Photo().y, Frame().y);
    EXPECT_FALSE(LevelObject("GameScreen/screenThought").gameObject().GetComponent<DragObject2>()->enabled());
    // Plays the rest of the 1.4 path with the finger still down; the photo must no longer follow.
    FinishGesture();
    EXPECT_EQ(Photo().x, Frame().x) << "the rest of the drag holds nothing";
    Shot("level1-gesture.png");
    Release();
    RunSeconds(2);
    Picture ending = Shot("level1-ending.png");
    EXPECT_TRUE(level().chatBubble2->activeInHierarchy());
    EXPECT_GT(ending.Colours(Around(ScreenOfWorld(Frame()), 60)), 8) << "the photo sits in the frame";

    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 5));
    EXPECT_NEAR(Now() - snappedAt, 3.5, 2 * FrameSeconds());
    MarkView mark = Mark();
    EXPECT_TRUE(mark.success);
    EXPECT_TRUE(mark.insideScreen);
    // The expected height is 8.5, the top edge at 10 less a margin of 1.5; the next check gives
    // 4.125 in the same way.
    EXPECT_NEAR(mark.world.y, 10 - 1.5, 0.01) << "at the heroine's parent, kept inside the top edge";
    EXPECT_NEAR(mark.world.x, 5.625 - 1.5, 0.01) << "she walked off to x 8: kept inside the right edge";
    ASSERT_TRUE(RunUntil([&] { return Window() != nullptr; }, 3));
    RunSeconds(1.2);  // the mark's appearance ends
    SinkRows won = TakeRows();
    EXPECT_EQ(won.events, (std::vector<std::string>{"level_win", "level_end"}));
    EXPECT_EQ(won.properties, (std::vector<std::string>{"best_level=01"}));
    ASSERT_EQ(Events("level_end").size(), 1u);
    EXPECT_EQ(Text(Events("level_end")[0], "result"), "win");
    Tap(WindowPoint("Card/ButtonNext/NoThanks"));
    RunSeconds(0.3);
    EXPECT_EQ(WalletCoins(), 50);
    EXPECT_EQ(StoredCoins(), 50);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(Level1Test, PressesOnTheInterfaceLeaveThePhotoAndTheHintAlone) {
    StartAtLevel(1);
    OpenForInput();
    // Saved by value, since Photo() would return the moved position after the drag.
    vel::Vector3 before = Photo();
    ScreenPoint hint = HudPoint("Hint");
    Drag(hint, {hint.x - 250, hint.y - 400}, 0.5);
    EXPECT_EQ(Photo().x, before.x);
    EXPECT_EQ(Photo().y, before.y);
    EXPECT_TRUE(HintShown());
    EXPECT_TRUE(Playable());
    // A press anywhere else takes hold of the photo and hides the hint.
    ScreenPoint away = Away();
    Drag(away, {away.x + 64, away.y}, 0.3);
    EXPECT_FALSE(HintShown());
    EXPECT_NEAR(Photo().x, before.x + 1, 0.02) << "one world unit is 64 pixels";
}

}  // namespace
}  // namespace play_test
