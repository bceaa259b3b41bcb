// Level 3, slap or phone, played as a person would: the choice is a tap on one of two cards.
#include <gtest/gtest.h>

#include "levels/Level3Controller.h"
#include "play/PlayHarness.h"

namespace play_test {
namespace {

// Plays both answers of level 3 and the gestures that must not count as an answer. The phone test
// walks through the winning scene by the clock, and the slap test goes through the loss, the retry
// and its payout. The other two feed the level incomplete gestures and early taps, and use the
// logged "Select" lines to tell whether a choice was made. Card positions come from the live scene
// at each call.
class Level3Test : public PlayHarness {
public:
    // These helpers are public because the case lambdas below reach them through a Level3Test
    // reference, and a test class derived from it may not use protected members that way.
    Level3Controller& level() { return Controller<Level3Controller>(); }
    bool HintShown() { return level().hintObject->activeInHierarchy(); }
    void OpenForInput() { ASSERT_TRUE(RunUntil([&] { return Playable(); }, 12)); }
    ScreenPoint Slap() { return LevelPoint("GameScreen/boxSlap"); }
    ScreenPoint Phone() { return LevelPoint("GameScreen/boxMobile"); }
    /// A point of the park where no card or figure takes the tap.
    ScreenPoint Nowhere() { return {360, 900}; }
};

TEST_F(Level3Test, ThePhoneCallsHerFriendsAndWinsAboutEightAndAHalfSecondsLater) {
    StartAtLevel(3);
    RunSeconds(2);
    Picture intro = Shot("level3-intro.png");
    EXPECT_TRUE(Sounding("Kiss"));
    EXPECT_GT(intro.Colours(Around(ScreenOf(level().girl1Anim->transform()) + ScreenPoint{0, 150}, 30)), 6);
    OpenForInput();
    Picture open = Shot("level3-open.png");
    EXPECT_TRUE(HintShown());
    EXPECT_TRUE(Sounding("WomanSmirk"));
    for (ScreenPoint card : {Slap(), Phone()}) EXPECT_GT(open.Colours(Around(card, 50)), 6);
    // The marker points between the cards, at neither answer.
    ScreenPoint hint = LevelPoint("GameScreen/hintObject");
    // The marker keeps more than 100 pixels from both card centres, so it favours neither.
    EXPECT_GT(hint.x, Slap().x + 100);
    EXPECT_LT(hint.x, Phone().x - 100);

    Tap(Phone());
    // Read once the tap is over, so the 8.5 seconds run from the release and not from the press.
    double releasedAt = Now();
    EXPECT_FALSE(Playable());
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(Logged("Select Mobile!"), 1u);
    EXPECT_TRUE(Sounding("Click"));
    // The scene is sampled at about 3, 4.5 and 6.3 seconds after the release, which leaves some
    // 2.2 seconds until the mark, within the 4 second limit below.
    RunSeconds(3);
    Shot("level3-gesture.png");
    EXPECT_TRUE(Sounding("Run"));
    RunSeconds(1.5);
    EXPECT_TRUE(level().fight_QCvsGirl->activeSelf());
    EXPECT_FALSE(level().QC_Boy->activeSelf());
    EXPECT_TRUE(Sounding("Fighting"));
    RunSeconds(1.8);
    Picture ending = Shot("level3-ending.png");
    EXPECT_TRUE(Sounding("WomanLaughing"));
    EXPECT_GT(ending.Colours(Around(ScreenOf(levels().mcController->transform()) + ScreenPoint{0, 150}, 30)), 6)
        << "she walks off, smiling, in view";
    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 4));
    EXPECT_NEAR(Now() - releasedAt, 8.5, 0.1);
    MarkView mark = Mark();
    EXPECT_TRUE(mark.success);
    EXPECT_TRUE(mark.insideScreen);
    EXPECT_NEAR(mark.world.x, level().GameScreen->transform().position().x, 0.01);
    ASSERT_TRUE(RunUntil([&] { return Window() != nullptr; }, 3));
    RunSeconds(1.2);
    // The result is dropped on purpose: the next check compares the whole list of level events
    // from level_start on, not only the newest rows.
    TakeRows();
    EXPECT_EQ(LevelEventNames(), (std::vector<std::string>{"level_start", "level_win", "level_end"}));
    Tap(WindowPoint("Card/ButtonNext/NoThanks"));
    RunSeconds(0.3);
    EXPECT_EQ(WalletCoins(), 50);
    EXPECT_EQ(StoredCoins(), 50);
}

TEST_F(Level3Test, TheSlapLosesAtSixSecondsAndTheRetryPaysAndCountsIt) {
    StartAtLevel(3);
    OpenForInput();
    Tap(Slap());
    double releasedAt = Now();
    EXPECT_EQ(Logged("Select Slap!"), 1u);
    RunSeconds(2);
    EXPECT_TRUE(level().fight_MCvsGirl->activeSelf());
    // Her own object is off while the fight figure is shown, so she is not seen twice.
    EXPECT_FALSE(level().MCObject->activeSelf());
    Shot("level3-slap-fight.png");
    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 5));
    EXPECT_NEAR(Now() - releasedAt, 6, 2 * FrameSeconds());
    MarkView mark = Mark();
    EXPECT_FALSE(mark.success);
    // A loss puts the mark at the levels' centre, while the win above has it on the level's scene.
    EXPECT_NEAR(mark.world.x, levels().Center()->position().x, 0.01);
    EXPECT_NEAR(mark.world.y, levels().Center()->position().y, 0.01);
    EXPECT_TRUE(Sounding("Cry"));
    EXPECT_EQ(levels().mcController->mcAnimState->GetCurrent(0)->GetAnimation().Name(), "Get_Hurt");
    RunSeconds(0.4);
    Shot("level3-slap-lost.png");
    ASSERT_TRUE(RunUntil([&] { return Window() != nullptr; }, 3));
    EXPECT_FALSE(Window()->isWin());
    RunSeconds(1);
    EXPECT_TRUE(Events("level_win").empty());

    Tap(WindowPoint("Card/ButtonRetry"));
    RunSeconds(0.3);
    EXPECT_EQ(WalletCoins(), 50);
    EXPECT_EQ(StoredCoins(), 50);
    auto starts = Events("level_start");
    // Fatal, because the lines below index the second row.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(Text(starts[1], "level_id"), "03");
    // The retry sends a second start row with the same level id and the retry count raised to 01.
    EXPECT_EQ(Text(starts[1], "level_retry"), "01");
    EXPECT_FALSE(Sounding("Cry")) << "the retried level starts quiet";
}

TEST_F(Level3Test, OnlyAReleaseOnACardOnceTheLevelIsOpenChooses) {
    struct Case {
        const char* name;
        std::function<void(Level3Test&)> act;
        // The hint goes with the release, not with the press: it stays in the case that only
        // presses and is gone in the two that let go.
        bool hintAfter;
    };
    const std::vector<Case> cases = {
        {"a press on a card without a release", [](Level3Test& t) { t.Press(t.Phone()); t.RunSeconds(1); }, true},
        {"a release on nothing", [](Level3Test& t) { t.Tap(t.Nowhere()); }, false},
        {"a drag from a card that ends on nothing", [](Level3Test& t) { t.Drag(t.Slap(), t.Nowhere(), 0.3); }, false},
    };
    StartAtLevel(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed on each turn, since the reload at the end of the loop plays the intro again.
        OpenForInput();
        c.act(*this);
        EXPECT_TRUE(Playable());
        EXPECT_EQ(HintShown(), c.hintAfter);
        // "Select" is the common start of both answers' log lines, so one count covers the two
        // cards.
        EXPECT_EQ(Logged("Select"), 0u);
        EXPECT_TRUE(level().boxSlap->activeSelf());
        // The first case leaves the finger down. It is lifted only after the checks, so that each
        // case is judged with the pointer as its own gesture left it.
        engine().input().Play(nullptr);
        Release();
        levels().LoadLevel(3);  // the next case starts from a fresh level
        Step();
    }
}

TEST_F(Level3Test, TapsBeforeTheCardsAreOfferedDoNothing) {
    StartAtLevel(3);
    for (double t : {1.0, 3.0, 5.0, 7.0}) {
        // The condition is never true, so this only lets time pass up to the given moment. With
        // the clock at 1.4 and t at 3 it runs 1.61 seconds, and the time the taps took is made up
        // for.
        RunUntil([&] { return false; }, t - Now() + 0.01);
        Tap(Phone());
        Tap(Slap());
    }
    OpenForInput();
    EXPECT_EQ(Logged("Select"), 0u);
    EXPECT_TRUE(level().boxMobile->activeSelf());
    // The same tap that was ignored during the intro now chooses, which shows that the early taps
    // were aimed at the right place.
    Tap(Phone());
    EXPECT_EQ(Logged("Select Mobile!"), 1u);
}

}  // namespace
}  // namespace play_test
