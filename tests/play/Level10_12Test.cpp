// Levels 10 to 12 played like a person: a stroke drawn under the falling pot, the carpet dragged
// off the key, the dress chosen through the dialog or a video; each to its win and the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "levels/Level10Controller.h"
#include "levels/Level11Controller.h"
#include "levels/Level12Controller.h"
#include "levels/LinesDrawer.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/physics/Collider2D.h"
#include "play/PlayHarness.h"
#include "screens/EndGameWindow.h"
#include "screens/HUDPanelController.h"
#include "screens/NoVideoNote.h"

namespace play_test {
namespace {

using vel::Vector2;
using vel::Vector3;

// Shared ground for the three level fixtures below. Each of them adds access to its own controller
// and a way to open its level; the tests then play to the win mark and hand over to
// ExpectWinAndNoThanks for the part that is the same after every win.
class Level10_12Test : public PlayHarness {
protected:
    /// Frames for `seconds`, letting the ad SDK's thread deliver after each one.
    bool RunWithAds(const std::function<bool()>& done, double seconds) {
        // The condition is tested before each frame and once more after the last, so one that
        // comes true on the final frame still counts. A condition that is always false turns this
        // into a plain wait during which ads are still delivered.
        for (int i = Frames(seconds); i > 0; --i) {
            if (done()) return true;
            engine().Tick();
            // A delivery that does not complete ends the wait as a failure at once, without asking
            // the condition again.
            if (!vel::AdNetworkSimulator::Current().WaitDelivered()) return false;
        }
        return done();
    }
    ScreenPoint At(Vector2 world) { return ScreenOfWorld({world.x, world.y, 0}); }
    vel::GameObject& Object(std::string_view path) { return LevelObject(path).gameObject(); }
    // Looks at the whole hierarchy, so an object that is itself switched on but sits under a
    // hidden parent counts as inactive.
    bool Active(std::string_view path) { return Object(path).activeInHierarchy(); }

    /// After the win: the mark where the level puts it, the sink's rows of the level, and "no
    /// thanks" paying 50 coins into the wallet and onto disk.
    void ExpectWinAndNoThanks(int level, Vector3 markAt) {
        // A snapshot taken on entry, so callers must first have waited until the mark is shown.
        MarkView mark = Mark();
        ASSERT_TRUE(mark.shown);
        EXPECT_TRUE(mark.success);
        EXPECT_TRUE(mark.insideScreen);
        EXPECT_NEAR(mark.world.x, markAt.x, 0.01f);
        EXPECT_NEAR(mark.world.y, markAt.y, 0.01f);
        // The mark reports the win as it finishes appearing; the window's choices follow.
        ASSERT_TRUE(RunWithAds([&] { return WindowOpen() && !Events("level_end").empty(); }, 4));
        // The condition never holds, so this lets the full 2.5 seconds pass, and its result is of
        // no interest.
        RunWithAds([] { return false; }, 2.5);
        SinkRows rows = TakeRows();
        // The whole list is compared, so a missing, repeated or misplaced event fails, including a
        // level that reports its win twice.
        EXPECT_EQ(rows.events, (std::vector<std::string>{"level_start", "level_win", "level_end"}));
        // Level ids have two digits: 9 would become "09", while 10 stays "10".
        std::string id = (level < 10 ? "0" : "") + std::to_string(level);
        EXPECT_NE(std::find(rows.properties.begin(), rows.properties.end(), "level_id_origin=" + id), rows.properties.end());
        ASSERT_FALSE(rows.properties.empty());
        EXPECT_EQ(rows.properties.back(), "best_level=" + id);
        for (const auto& e : Events("level_start")) EXPECT_EQ(Text(e, "level_retry"), "00");
        // Read just before the tap, so coins that arrived earlier do not count toward the 50.
        std::int64_t before = WalletCoins();
        vel::Transform* noThanks = window().transform().Find("Card/ButtonNext/NoThanks");
        ASSERT_NE(noThanks, nullptr);
        Tap(ScreenOf(*noThanks));
        RunSeconds(0.3);
        EXPECT_EQ(WalletCoins(), before + 50);
        // The stored balance is compared as well as the one in memory, which shows that the
        // payment was saved and not only displayed.
        EXPECT_EQ(StoredCoins(), before + 50);
    }
    EndGameWindow& window() { return *levels().uiPanelControl->_endGameWindow; }
    bool WindowOpen() { return window().gameObject().activeInHierarchy(); }
};

// ------------------------------------------------------------------ level 10

class Level10Test : public Level10_12Test {
protected:
    Level10Controller& level() { return Controller<Level10Controller>(); }
    vel::Rigidbody2D& pots() { return *level().pots; }
    LinesDrawer& drawer() { return *level().lineDrawner; }
    // Counts the finished or running strokes among the drawer's children. Objects already
    // destroyed are passed over, so a stroke that was thrown away does not count.
    int Strokes() {
        int n = 0;
        for (vel::Transform* child : drawer().transform().children())
            if (!child->gameObject().IsDestroyed() && child->gameObject().GetComponent<Line>()) ++n;
        return n;
    }
    // Waits out the intro and checks the starting state the tests rely on: the pot is visible and
    // kinematic, so gravity does not move it yet.
    void Open() {
        StartAtLevel(10);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 6));
        EXPECT_TRUE(pots().gameObject().activeSelf());
        EXPECT_TRUE(pots().isKinematic());
    }
    /// A stroke across the pot's column, under it and over the couple's heads.
    std::vector<ScreenPoint> UnderThePot() {
        // Built around the pot's present column, so it has to be asked for while the pot still
        // hangs. With the pot at x = 0 the stroke runs from (-1.8, 2.2) through (0, 2.0) to (1.8,
        // 2.3), lowest in the middle.
        float x = pots().transform().position().x;
        return {At({x - 1.8f, 2.2f}), At({x, 2.0f}), At({x + 1.8f, 2.3f})};
    }
};

TEST_F(Level10Test, AStrokeUnderThePotCatchesItAndTheCoupleWalksOffToTheWin) {
    Open();
    EXPECT_TRUE(Active("Canvas/ChatBubble"));
    Begin(PolylineScript(UnderThePot(), 0.8, false));
    // The gesture takes 0.8 seconds, so after 0.5 the finger is still down and the line
    // unfinished, which the checks up to FinishGesture need.
    RunSeconds(0.5);
    Line* drawing = drawer().CurrentLine();
    ASSERT_NE(drawing, nullptr);
    Picture stroke = Shot("level10_stroke_drawn.png");
    // The stroke is on screen under the finger as it goes.
    Vector3 last = drawing->transform().TransformPoint(drawing->lineRenderer->GetPosition(drawing->pointsCount - 1));
    // Looks 0.1 units left of the newest point. The stroke runs from left to right, so that spot
    // is already drawn, and more than half of the sample must have the line's colour.
    EXPECT_GT(stroke.Share(Around(At({last.x - 0.1f, last.y}), 3), {0xe4, 0xe1, 0xf2, 255}, 40), 0.5);
    EXPECT_TRUE(pots().isKinematic()) << "nothing falls before the stroke is finished";
    FinishGesture();
    Release();
    EXPECT_EQ(Strokes(), 1);
    // Letting go is what frees the pot: the body turns from kinematic to one that falls.
    EXPECT_FALSE(pots().isKinematic());

    // Landing closes the level for input, so the end of Playable serves as the signal that the pot
    // was caught.
    ASSERT_TRUE(RunUntil([&] { return !Playable(); }, 3)) << "the pot never landed";
    EXPECT_TRUE(pots().isKinematic());
    // After the catch the body is held again and its collider is off, so the pot stays where it
    // came to rest.
    EXPECT_FALSE(pots().gameObject().GetComponent<vel::Collider2D>()->enabled());
    float potY = pots().transform().position().y;
    // The stroke passes under the pot at 2.0, so a resting pot must be above that, yet below 3.2.
    EXPECT_GT(potY, 2.0f);
    EXPECT_LT(potY, 3.2f) << "the pot rests on the stroke";
    EXPECT_FALSE(Active("Canvas/ChatBubble"));
    ASSERT_TRUE(RunUntil([&] { return !level().potsMove->gameObject().activeSelf(); }, 3)) << "the other pot never broke";
    EXPECT_TRUE(Active("GameScreen/PotShards"));
    Picture landed = Shot("level10_pot_landed.png");
    EXPECT_GT(landed.Colours(Around(At({pots().transform().position().x, potY}), 40)), 6) << "the pot is drawn where it landed";

    // A second contact delivered after the same step must not start the ending again.
    level().potsCollider->collisionCallback();
    ASSERT_TRUE(RunUntil([&] { return Sounding("HeelsOnPavement"); }, 4)) << "the couple walks off to their steps";
    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 8));
    // This also covers the repeated contact above: a second ending that reported another win would
    // break the exact event list.
    ExpectWinAndNoThanks(10, Object("GameScreen").transform().position());
    EXPECT_FALSE(Sounding("HeelsOnPavement")) << "the level's loops end with its win";
    EXPECT_EQ(record().currentLevel, 11);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(Level10Test, AStrokeElsewhereLetsThePotsFallAndTheLevelStaysOpen) {
    Open();
    // This stroke lies far to the left, between x = -5.2 and -3.2. It is long enough to release
    // the pots but not in the way of the falling one.
    DrawLine({At({-5.2f, 0.5f}), At({-4.2f, 0.2f}), At({-3.2f, 0.5f})}, 0.5);
    EXPECT_EQ(Strokes(), 1);
    RunSeconds(4);
    EXPECT_LT(pots().transform().position().y, -10.0f) << "the missed pot fell off the screen";
    EXPECT_FALSE(level().potsMove->gameObject().activeSelf()) << "the other pot broke on the pavement";
    // A miss neither wins nor fails the level: it stays open for input and no mark appears.
    EXPECT_TRUE(Playable());
    EXPECT_FALSE(Mark().shown);
}

TEST_F(Level10Test, AOnePointTapReleasesNothing) {
    Open();
    // Taken before the tap and compared after two seconds, so even a slight drop of the pot would
    // show.
    Vector3 start = pots().transform().position();
    Tap(At({0, 2}));
    RunSeconds(2);
    EXPECT_EQ(Strokes(), 0);
    EXPECT_TRUE(pots().isKinematic());
    EXPECT_NEAR(pots().transform().position().y, start.y, 1e-4f);
    EXPECT_TRUE(Playable());
}

// ------------------------------------------------------------------ level 11

class Level11Test : public Level10_12Test {
protected:
    Level11Controller& level() { return Controller<Level11Controller>(); }
    /// Opens the level and keeps the boy's animations as they change, until it opens for input.
    std::vector<std::string> OpenAndWatchTheBoy() {
        StartAtLevel(11);
        std::vector<std::string> seen;
        // The condition doubles as an observer that runs once per frame. Its result is dropped, so
        // the caller has to check Playable itself.
        RunUntil([&] {
            if (level().boyAnim)
                if (vel::TrackEntry* e = level().boyAnim->state().GetCurrent(0))
                    if (seen.empty() || seen.back() != e->GetAnimation().Name()) seen.push_back(e->GetAnimation().Name());
            return Playable();
        }, 12);
        return seen;
    }
    Vector2 KeyAt() {
        Vector3 p = level().key->transform().position();
        return {p.x, p.y};
    }
};

TEST_F(Level11Test, DragTheCarpetOffTheKeyThenTapItAndTheCoupleWalksOutThroughTheDoor) {
    std::vector<std::string> boy = OpenAndWatchTheBoy();
    ASSERT_TRUE(Playable());
    EXPECT_EQ(boy, (std::vector<std::string>{"Idle", "Find Key", "Scared", "Idle"}))
        << "the search and the fright play once each, back to back, before the level opens";
    EXPECT_TRUE(Active("Canvas/BubbleChat"));

    // A press on the carpet where it covers the key takes the carpet, not the key.
    Vector3 carpetBefore = level().carpet->transform().position();
    // The press starts exactly where the key lies, so the result shows which of the two objects
    // takes the touch.
    Drag(At(KeyAt()), At({2.6f, -8.4f}), 0.5);
    EXPECT_TRUE(level().key->activeSelf());
    EXPECT_FALSE(level().isPressed);
    Vector3 carpet = level().carpet->transform().position();
    EXPECT_NEAR(carpet.x, 2.6f, 0.05f);
    EXPECT_NEAR(carpet.y, -8.4f, 0.05f);
    // The drag moves the carpet in x and y only; its depth must end at the level's constant.
    EXPECT_FLOAT_EQ(carpet.z, Level11Controller::kCarpetZ);
    EXPECT_NE(carpet.x, carpetBefore.x);
    RunSeconds(0.5);
    EXPECT_NEAR(level().carpet->transform().position().x, 2.6f, 0.05f) << "the carpet stays where it was dropped";

    // The same point that took hold of the carpet before now reaches the key, because the carpet
    // has been moved away.
    Tap(At(KeyAt()));
    EXPECT_FALSE(level().key->activeSelf());
    EXPECT_TRUE(level().openDoor->activeSelf());
    EXPECT_FALSE(Playable());
    // Half way through the door: the boy is cut at the door frame.
    ASSERT_TRUE(RunUntil([&] { return level().boyAnim->transform().position().x > 0.75f; }, 4));
    // The walk is stopped once he is past x = 0.75, where the mask must already hide the part of
    // him inside its area.
    EXPECT_EQ(level().boyAnim->maskInteraction, vel::SpriteMaskInteraction::VisibleOutsideMask);
    Picture walk = Shot("level11_door_walk.png");
    EXPECT_GT(walk.Colours(Around(At({-0.2f, -2.5f}), 30)), 4) << "his near half shows in the doorway";

    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 6));
    // She goes through the same door and needs the same mask setting as the boy.
    EXPECT_EQ(levels().mcController->mcAnimation->maskInteraction, vel::SpriteMaskInteraction::VisibleOutsideMask);
    ExpectWinAndNoThanks(11, Object("GameScreen").transform().position());
    EXPECT_EQ(record().currentLevel, 12);
    EXPECT_EQ(Errors(), 0u);
}

// ------------------------------------------------------------------ level 12

class Level12Test : public Level10_12Test {
protected:
    Level12Controller& level() { return Controller<Level12Controller>(); }
    // Opens the level up to the choice of dresses. Given a file name, it also stops in the intro
    // for a picture once the first bubble is up; without one it goes straight on to the wait for
    // input.
    void Open(const char* cafeShot = nullptr) {
        StartAtLevel(12);
        if (cafeShot) {
            ASSERT_TRUE(RunWithAds([&] { return level().bubbleChat1->activeInHierarchy(); }, 3));
            EXPECT_EQ(level().boyAnim->state().GetCurrent(0)->GetAnimation().Name(), "Sit");
            RunWithAds([] { return false; }, 0.3);  // the bubble's text is laid out
            Shot(cafeShot);
        }
        // Waits with ad delivery, so a video can become ready while the intro plays.
        ASSERT_TRUE(RunWithAds([&] { return Playable(); }, 14));
        EXPECT_TRUE(Active("GameScene_1"));
        EXPECT_FALSE(Active("GameIntro"));
        EXPECT_TRUE(level().leafDressButton->activeSelf());
        EXPECT_TRUE(level().sexyDressButton->activeSelf());
    }
    void TapObject(vel::GameObject& o) { Tap(ScreenOf(o.transform())); }
    // True only with both buttons on, so its negation says that at least one is gone, not that
    // both are.
    bool BothDresses() { return level().leafDressButton->activeSelf() && level().sexyDressButton->activeSelf(); }
    std::string Clothes() { return levels().mcController->clothesSkin; }
    /// From the dress on: the end scene, the kiss, and the win 6 s after the final fade began.
    void ExpectTheKissAndTheWin() {
        ASSERT_TRUE(RunWithAds([&] { return Active("GameScene_End"); }, 4));
        double shownAt = Now();  // half a second into the fade
        EXPECT_FALSE(Active("GameScene_1"));
        EXPECT_EQ(level().boyAnim->state().GetCurrent(0)->GetAnimation().Name(), "Kiss");
        RunSeconds(2);
        Shot("level12_kiss.png");
        ASSERT_TRUE(RunWithAds([&] { return Mark().shown; }, 6));
        // The end scene was noticed half a second into the fade, so that half second comes off the
        // delay. With the 6 seconds named above, the mark is due 5.5 seconds after shownAt, give
        // or take 0.1; the 2 seconds before the picture are part of that.
        EXPECT_NEAR(Now() - shownAt, Level12Controller::kWinDelay - 0.5, 0.1);
        ExpectWinAndNoThanks(12, Object("GameScene_End").transform().position());
        EXPECT_EQ(record().currentLevel, 1) << "after the last level the story starts again";
    }
};

TEST_F(Level12Test, TheLeafDressGoesThroughTheDialogWhoseCloseBringsBothDressesBack) {
    Open("level12_cafe.png");
    Shot("level12_dress_choice.png");
    // Opening the dialog takes both dresses away, so neither can be tapped behind it.
    TapObject(*level().leafDressButton);
    EXPECT_TRUE(level().confirmDialog->activeSelf());
    EXPECT_FALSE(level().leafDressButton->activeSelf());
    EXPECT_FALSE(level().sexyDressButton->activeSelf());
    TapObject(*level().closePopupButton);
    EXPECT_FALSE(level().confirmDialog->activeSelf());
    EXPECT_TRUE(BothDresses());
    // Closing the dialog is not a choice, so nothing may be stored yet.
    EXPECT_FALSE(vel::PlayerPrefs::HasKey(Level12Controller::kDressPrefKey));

    TapObject(*level().leafDressButton);
    TapObject(*level().confirmPopupButton);
    // The leaf dress is stored as 0, so the fallback of -1 tells a stored choice from a missing
    // key.
    EXPECT_EQ(vel::PlayerPrefs::GetInt(Level12Controller::kDressPrefKey, -1), 0);
    EXPECT_FALSE(level().confirmDialog->activeSelf());
    EXPECT_EQ(Clothes(), "Clothes/Leaf_Dress");
    ExpectTheKissAndTheWin();
    // Level 1 may not be built in this tree yet; nothing else may go wrong.
    EXPECT_EQ(Errors() - Errors("the template Prefabs/Levels/Level1 is missing"), 0u);
}

TEST_F(Level12Test, WithoutAVideoTheRedDressIsDimmedAndATapOnlySaysSo) {
    vel::AdSimulatorOptions options = vel::AdNetworkSimulator::Current().Options();
    // No ad request is filled from here on. This is set before the level opens, so no video can be
    // ready by the time the dresses appear.
    options.fillRate = 0;
    vel::AdNetworkSimulator::Current().SetOptions(options);
    Open();
    ASSERT_FALSE(AdsManager::Instance()->HaveAds());
    RunSeconds(0.1);
    for (auto& art : level().videoDressArt) EXPECT_FLOAT_EQ(art->color.a, Level12Controller::kDimmedAlpha);
    NoVideoNote& note = *levels().uiPanelControl->noVideoNote;
    EXPECT_FALSE(note.gameObject().activeSelf());
    TapObject(*level().sexyDressButton);
    EXPECT_TRUE(note.gameObject().activeSelf());
    EXPECT_TRUE(BothDresses());
    // A tap that finds no video shows the note and stops there: it is not logged as a click,
    // stores nothing and leaves both dresses up.
    EXPECT_TRUE(Events("ad_rv_click").empty());
    EXPECT_FALSE(vel::PlayerPrefs::HasKey(Level12Controller::kDressPrefKey));
}

TEST_F(Level12Test, OnlyAFinishedVideoBuysTheRedDressAndItPaysOnce) {
    // The outcomes are used up in order, one per video played: the first fails, the second is
    // skipped and the third pays.
    ScriptVideos({vel::RewardedOutcome::Fail, vel::RewardedOutcome::Skip, vel::RewardedOutcome::Complete});
    Open();
    ASSERT_TRUE(RunWithAds([] { return AdsManager::Instance()->HaveAds(); }, 3));
    RunSeconds(0.1);
    for (auto& art : level().videoDressArt) EXPECT_FLOAT_EQ(art->color.a, 1) << "a video is ready: the dress is lit";
    struct Try {
        const char* outcome;
        const char* logged;
    };
    for (Try t : {Try{"failed", "fail video"}, Try{"skipped", "skip video"}}) {
        SCOPED_TRACE(t.outcome);
        TapObject(*level().sexyDressButton);
        // The two outcomes log different texts, so the second round cannot be satisfied by the
        // message from the first.
        ASSERT_TRUE(RunWithAds([&] { return Logged(t.logged) > 0; }, 10));
        RunWithAds([] { return false; }, 0.1);
        EXPECT_TRUE(BothDresses()) << "the choice stays open";
        EXPECT_FALSE(vel::PlayerPrefs::HasKey(Level12Controller::kDressPrefKey));
        EXPECT_EQ(Clothes(), "Clothes/Night_Club_Dress");
        // The next video must be ready before the next tap, or that tap would find none and use up
        // no outcome.
        ASSERT_TRUE(RunWithAds([] { return AdsManager::Instance()->HaveAds(); }, 5));
    }
    TapObject(*level().sexyDressButton);
    TapObject(*level().sexyDressButton);  // a second tap while the video plays asks for nothing more
    ASSERT_TRUE(RunWithAds([&] { return Clothes() == "Clothes/Red_Dress"; }, 10));
    // The red dress is stored as 1, and only now, after two videos that ended without paying.
    EXPECT_EQ(vel::PlayerPrefs::GetInt(Level12Controller::kDressPrefKey, -1), 1);
    EXPECT_FALSE(BothDresses());
    ExpectTheKissAndTheWin();
    // Four taps were made, but the one during the running video does not count: one click each for
    // the failed, the skipped and the finished video.
    EXPECT_EQ(Events("ad_rv_click").size(), 3u) << "three requests for three taps that found a video";
}

}  // namespace
}  // namespace play_test
