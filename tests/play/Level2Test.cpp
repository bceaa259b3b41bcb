// Level 2, the wall, played as a person would: a zig-zag rub scratches the bricks away and
// reveals the couple inside.
#include <gtest/gtest.h>

#include "levels/Level2Controller.h"
#include "platform/scene/DestructibleSprite.h"
#include "platform/scene/SpriteRenderer.h"
#include "play/PlayHarness.h"

namespace play_test {
namespace {

// Plays level 2 by rubbing the wall until too little of it is left, and follows the level from
// there to the payout. The test reads progress from the wall's remaining alpha and cuts in at two
// points of one unbroken rub: below 0.6 for a picture, and where input closes. The later delays
// are all measured from that second point. The finger stays down until the success mark has been
// checked, so the ending cannot depend on a release.
class Level2Test : public PlayHarness {
protected:
    Level2Controller& level() { return Controller<Level2Controller>(); }
    float Left() { return level().destructible->RemainingAlphaRatio(); }
    /// The rubbed picture's rectangle on the screen.
    vel::Rect WallArea() {
        vel::Transform& bricks = level().destructible->transform();
        ScreenPoint c = ScreenOf(bricks);
        vel::Vector2 size = bricks.gameObject().GetComponent<vel::SpriteRenderer>()->sprite.shape.size;
        float ppu = Camera().pixelsPerUnit();
        // The lower left corner is the centre less half the size in pixels. At 64 pixels a unit, a
        // 4 by 6 sprite gives a rectangle of 256 by 384 that starts 128 left of the centre and 192
        // below it.
        return {c.x - size.x * ppu / 2, c.y - size.y * ppu / 2, size.x * ppu, size.y * ppu};
    }
    void OpenForInput() { ASSERT_TRUE(RunUntil([&] { return Playable(); }, 10)); }
};

TEST_F(Level2Test, AZigZagRubRevealsTheCoupleAndWins) {
    StartAtLevel(2);
    EXPECT_EQ(TakeRows().properties, (std::vector<std::string>{"game_count=01", "level_id_origin=02"}));
    RunSeconds(3.3);
    Picture intro = Shot("level2-intro.png");
    EXPECT_GT(intro.Colours(Around(ScreenOf(levels().mcController->transform()) + ScreenPoint{0, 150}, 40)), 8)
        << "the heroine stands at the door";
    EXPECT_TRUE(level().chatBubble->activeInHierarchy());
    EXPECT_TRUE(Sounding("DoorKnock"));
    OpenForInput();
    // The knock is checked one frame after input opens.
    Step();
    EXPECT_FALSE(Sounding("DoorKnock"));
    RunSeconds(0.3);
    Shot("level2-open.png");
    EXPECT_TRUE(level().hintObject->activeInHierarchy());

    // The finger goes down: the erase sound starts with the press.
    vel::Rect area = WallArea();
    auto rub = Gestures::Rub(area, 2, 4, false);
    Begin(rub);
    // Begin only hands over the script; this frame delivers the press.
    Step();
    EXPECT_TRUE(level().isErase);
    EXPECT_TRUE(Sounding("Erase"));
    EXPECT_FALSE(level().hintObject->activeInHierarchy());
    RunUntil([&] { return Left() < 0.6f; }, 2);
    Picture rubbing = Shot("level2-gesture.png");
    // Screen y grows upwards, so the top fifth starts at 0.8 of the height: for a wall 500 pixels
    // tall, 400 above its lower edge and 100 high.
    vel::Rect firstRow{area.x, area.y + area.height * 0.8f, area.width, area.height * 0.2f};
    EXPECT_LT(rubbing.Share(firstRow, {0xb0, 0x50, 0x3c, 0xff}, 40), 0.3) << "the first stroke has scratched the bricks off";
    // The frame the ratio drops below 0.3 ends the rub, with the finger still down.
    ASSERT_TRUE(RunUntil([&] { return !Playable(); }, 3));
    double doneAt = Now();
    EXPECT_LT(Left(), Level2Controller::kFinishRatio);
    // Shows that the level ended on the ratio alone, without a release.
    EXPECT_TRUE(engine().input().GetMouseButton());
    EXPECT_FALSE(Sounding("Erase"));
    EXPECT_TRUE(Sounding("Notice"));
    EXPECT_TRUE(level().classWall->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return !level().classWall->activeSelf(); }, 1));
    EXPECT_NEAR(Now() - doneAt, 0.5, 2 * FrameSeconds());
    RunSeconds(0.5);
    Picture ending = Shot("level2-ending.png");
    for (const char* who : {"GameScreen/Room/Couple/Partner", "GameScreen/Room/Couple/OtherGirl"})
        EXPECT_GT(ending.Colours(Around(LevelPoint(who) + ScreenPoint{0, 150}, 30)), 6) << who << " is seen kissing";
    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 2));
    // Counted from the end of the rub, not from the moment the wall went away half a second later.
    EXPECT_NEAR(Now() - doneAt, 2, 2 * FrameSeconds());
    MarkView mark = Mark();
    EXPECT_TRUE(mark.success);
    EXPECT_TRUE(mark.insideScreen);
    EXPECT_NEAR(mark.world.x, level().GameScreen->transform().position().x, 0.01);
    EXPECT_NEAR(mark.world.y, level().GameScreen->transform().position().y, 0.01);
    // The rub was never played to its end, so its script is detached before the finger is lifted;
    // the tap on the window below needs the pointer for itself.
    engine().input().Play(nullptr);
    Release();

    ASSERT_TRUE(RunUntil([&] { return Window() != nullptr; }, 3));
    RunSeconds(1.2);
    SinkRows won = TakeRows();
    EXPECT_EQ(won.events, (std::vector<std::string>{"level_win", "level_end"}));
    EXPECT_EQ(won.properties, (std::vector<std::string>{"best_level=02"}));
    Tap(WindowPoint("Card/ButtonNext/NoThanks"));
    RunSeconds(0.3);
    EXPECT_EQ(WalletCoins(), 50);
    EXPECT_EQ(StoredCoins(), 50);
}

}  // namespace
}  // namespace play_test
