// Levels 4 to 6 played the way a player plays them: the pipes joined by drawing, the towel and
// the dress dragged, the dog dropped on the man; the rules of each gesture, the timings, and what
// reaches the screen and the analytics sink.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "frame/EventDispatcher.h"
#include "levels/Level4Controller.h"
#include "levels/Level5Controller.h"
#include "levels/Level6Controller.h"
#include "platform/core/Log.h"
#include "platform/render/PngFile.h"
#include "platform/scene/AudioSystem.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"
#include "play/PlayHarness.h"
#include "screens/EndGameWindow.h"
#include "screens/HUDPanelController.h"

namespace play_test {
namespace {

/// What every won level shows: the success mark on the level's scene, on the screen, and the
/// level's rows in the sink.
class StoryLevelTest : public PlayHarness {
protected:
    // Brings a level to the point where it takes input. Taking the level_start row here matters to
    // ExpectWonAt, which expects nothing but the win's rows in its own TakeRows.
    void Open(int level) {
        StartAtLevel(level);
        EXPECT_EQ(TakeRows().events, (std::vector<std::string>{"level_start"}));
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 20)) << "level " << level << " never opened";
    }
    // Call it while the success mark is showing and after the level_start row has been taken. It
    // also taps the window away, so the level is left behind when it returns, and nothing about
    // the old scene can be checked afterwards.
    void ExpectWonAt(const char* target) {
        MarkView mark = Mark();
        ASSERT_TRUE(mark.shown);
        EXPECT_TRUE(mark.success);
        EXPECT_TRUE(mark.insideScreen);
        vel::Vector3 at = LevelObject(target).position();
        EXPECT_NEAR(mark.world.x, at.x, 1e-3);
        EXPECT_NEAR(mark.world.y, at.y, 1e-3);
        RunSeconds(2);  // the mark appears, then the level is reported
        SinkRows rows = TakeRows();
        EXPECT_EQ(rows.events, (std::vector<std::string>{"level_win", "level_end"}));
        ASSERT_FALSE(rows.properties.empty());
        // With position 0, rfind can match only at the very start, so this tests the prefix and
        // leaves the level number open.
        EXPECT_EQ(rows.properties.back().rfind("best_level=", 0), 0u);
        auto end = Events("level_end");
        ASSERT_FALSE(end.empty());
        EXPECT_EQ(Text(end.back(), "result"), "win");
        auto start = Events("level_start");
        ASSERT_FALSE(start.empty());
        // The single leading zero gives "04" for level 4 and fits levels 1 to 9.
        EXPECT_EQ(Text(start.front(), "level_id"), "0" + std::to_string(record().currentLevel));
        EXPECT_EQ(Text(start.front(), "level_retry"), "00");
        EXPECT_EQ(Errors(), 0u);  // before the next level loads, which may not be built yet
        // The end-of-level window's "no thanks" pays 50 coins, in the wallet and on disk.
        EndGameWindow* window = levels().uiPanelControl ? levels().uiPanelControl->_endGameWindow.get() : nullptr;
        // A missing panel and a missing window both end up as a null pointer here, and the test
        // stops before using it.
        ASSERT_TRUE(window && window->gameObject().activeInHierarchy());
        vel::Transform* noThanks = window->transform().Find("Card/ButtonNext/NoThanks");
        ASSERT_TRUE(noThanks);
        Tap(ScreenOf(*noThanks));
        RunSeconds(0.2);
        EXPECT_EQ(WalletCoins(), 50);
        EXPECT_EQ(StoredCoins(), 50);
    }
    // The name of the skin she wears, by which the tests tell towel, bikini and dress apart
    // without looking at pixels.
    std::string Clothes() { return levels().mcController->clothesSkin; }
    /// A screenshot, then no drawing until the next one: the frames between are only played.
    Picture Look(const std::string& name) {
        Picture picture = Shot(name);
        vel::RenderSystem::Of(engine()).SetDevice(nullptr);
        return picture;
    }
};

// ------------------------------------------------------------------ level 4

class Level4Test : public StoryLevelTest {
protected:
    Level4Controller& L4() { return Controller<Level4Controller>(); }
    ScreenPoint End(const char* name) { return LevelPoint(std::string("GameScreen/mainPlay/") + name); }
    // The line object is active only while a pipe is being drawn, so its state stands for the
    // gesture's.
    bool Drawing() { return L4().lineConnect->gameObject().activeSelf(); }
    // Presses on the first end, moves for half a second and releases on the second, so the order
    // of the names is the direction of the drawing.
    void Join(const char* from, const char* to) { Drag(End(from), End(to), 0.5); }
};

TEST_F(Level4Test, TheTwoPipesRunTheShowerAndSheWalksOutInATowel) {
    // Starts the level by hand instead of through Open, because the intro has to be seen before
    // input opens.
    StartAtLevel(4);
    EXPECT_EQ(TakeRows().events, (std::vector<std::string>{"level_start"}));
    RunSeconds(4);
    Picture intro = Look("level4-intro.png");
    EXPECT_GT(intro.Colours(Around(ScreenOf(levels().mcController->transform()), 40)), 8);  // she is drawn
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 20));
    EXPECT_TRUE(L4().hintObject->activeSelf());
    Look("level4-open.png");

    Join("red2", "red1");
    EXPECT_TRUE(L4().isConnectRed);
    EXPECT_TRUE(L4().lineRed->activeSelf());
    EXPECT_TRUE(Sounding("TubeRight"));
    EXPECT_FALSE(L4().hintObject->activeSelf());

    // Half a blue line: the band runs from the end's anchor to the finger.
    Begin(DragScript(End("blue1"), {330, 560}, 0.3, false));
    // The script was built without a release, so the finger stays down at {330, 560} and the line
    // stays on screen for the checks.
    FinishGesture();
    ASSERT_TRUE(Drawing());
    vel::Vector3 tip = L4().lineConnect->GetPosition(1);
    // The same pixel turned into world coordinates gives the expected tip. Only x and y are
    // compared with it; the depth is the line's own constant.
    vel::Vector3 finger = Camera().ScreenToWorldPoint({330, 560, 0});
    EXPECT_NEAR(tip.x, finger.x, 1e-3);
    EXPECT_NEAR(tip.y, finger.y, 1e-3);
    EXPECT_FLOAT_EQ(tip.z, Level4Controller::kLineZ);
    Look("level4-drawing.png");
    // Goes on with the press that is still held: the script only moves and releases, since a new
    // press would be another gesture.
    Perform([&] {
        auto s = std::make_shared<vel::ScriptedInput>();
        s->Move(End("blue2")).Release(End("blue2"));
        return s;
    }());
    // Fatal, as the times below are counted from this join.
    ASSERT_TRUE(L4().isConnectBlue);
    const double joined = Now();

    // Step 4 two seconds after the second pipe: the close-up goes, the shower runs.
    ASSERT_TRUE(RunUntil([&] { return !L4().mainPlay->activeSelf(); }, 3));
    EXPECT_NEAR(Now() - joined, Level4Controller::kStep4Delay, 0.05);
    // Together with the step delay this is about 3.5 seconds after the join; the walk is looked at
    // about 5.8 seconds later, at 9.3.
    RunSeconds(1.5);
    EXPECT_TRUE(L4().CharShower->activeSelf());
    EXPECT_TRUE(L4().SmokeShower->activeSelf());
    EXPECT_TRUE(Sounding("Shower"));
    Look("level4-shower.png");
    RunSeconds(5.8);
    EXPECT_EQ(levels().mcController->mcAnimState->GetCurrent(0)->GetAnimation().Name(), "Walk_Wear_Towel");
    EXPECT_EQ(Clothes(), "Clothes/Towel");
    Look("level4-walk.png");
    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 4));
    Look("level4-end.png");
    ExpectWonAt("GameScreen");
}

// The cases share one level and run in order, so what a case joins stays joined. The last one
// relies on it: red must already be made when a line is started from a red end.
TEST_F(Level4Test, OnlyTwoDifferentEndsOfOneColourMakeAPipe) {
    Open(4);
    struct Case {
        const char* what;
        std::function<void()> gesture;
        bool red, blue;
    };
    const Case cases[] = {
        {"a tap on one end", [&] { Tap(End("blue1")); }, false, false},
        {"a press and release on the same end", [&] { Drag(End("red1"), End("red1"), 0.3); }, false, false},
        {"a blue line released on a red end", [&] { Join("blue1", "red2"); }, false, false},
        {"a line released on the wall", [&] { Drag(End("red1"), {360, 900}, 0.3); }, false, false},
        {"red2 to red1", [&] { Join("red2", "red1"); }, true, false},
        {"a line from a red end once red is made", [&] { Join("red1", "blue2"); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.gesture();
        EXPECT_EQ(L4().isConnectRed, c.red);
        EXPECT_EQ(L4().isConnectBlue, c.blue);
        // Whatever the outcome, a finished gesture leaves nothing behind: no press, no visible
        // line and no remembered end.
        EXPECT_FALSE(L4().isPress);
        EXPECT_FALSE(Drawing());
        EXPECT_FALSE(L4().tempObj1);
        // One colour alone does not close input; that takes the second.
        EXPECT_TRUE(Playable());
    }
    // A press on another end while a line is drawn starts no second line.
    auto s = std::make_shared<vel::ScriptedInput>();
    // Two presses with no release between them. The last move takes the finger off the ends again.
    s->Press(End("blue1")).Move({360, 700}).Press(End("blue2")).Move({360, 640});
    Begin(s);
    FinishGesture();
    EXPECT_TRUE(L4().isPress);
    // Compares addresses: the line still belongs to blue1, and the press on blue2 has not replaced
    // it.
    EXPECT_EQ(L4().tempObj1.get(), &LevelObject("GameScreen/mainPlay/blue1").gameObject());
    // Lets go at {360, 640}, away from blue2, so the line ends without a pipe.
    Release();
    EXPECT_FALSE(L4().isConnectBlue);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(Level4Test, TheColoursCanBeJoinedBlueFirst) {
    Open(4);
    Join("blue2", "blue1");
    EXPECT_TRUE(L4().isConnectBlue);
    EXPECT_TRUE(L4().lineBlue->activeSelf());
    EXPECT_FALSE(L4().lineRed->activeSelf());
    Join("red1", "red2");
    // The second colour closes input at once, whichever colour came first.
    EXPECT_FALSE(Playable());
    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 15));
    ExpectWonAt("GameScreen");
}

TEST_F(Level4Test, ThePipesReadInGreyAsTheyDoInColour) {
    Open(4);
    Join("red2", "red1");
    Begin(DragScript(End("blue1"), {330, 560}, 0.3, false));
    FinishGesture();
    Picture p = Look("level4-pipes.png");
    // The same picture without colour, to look at: the pairs differ in shape, mark and brightness.
    vel::PixelBuffer grey = p.pixels;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            vel::Rgba8 c = grey.at(x, y);
            // The weights add up to 1, so the result stays within 0 to 255. A colour of 200, 50,
            // 50 gives 94.85, cut to 94.
            auto l = static_cast<std::uint8_t>(0.299 * c.r + 0.587 * c.g + 0.114 * c.b);
            grey.set(x, y, {l, l, l, c.a});
        }
    std::string error;
    EXPECT_TRUE(vel::SavePngFile(vel::test::OutputPath("level4-pipes-grey.png").string(), grey, error)) << error;
    auto brightness = [&](ScreenPoint at) {
        // Screen points count y from the bottom and picture rows count from the top. In a picture
        // 1280 high, y 560 is row 720; y has to be above 0 to land on a row.
        vel::Rgba8 c = grey.at(static_cast<int>(at.x), grey.height() - static_cast<int>(at.y));
        // All three channels are equal in the grey copy, so one of them is enough.
        return static_cast<int>(c.r);
    };
    // Beside each socket, on the rim of the end: the hot ends are darker than the cold ones.
    const int red = brightness(End("red2") + ScreenPoint{28, 0}), blue = brightness(End("blue2") + ScreenPoint{28, 0});
    // The sign counts: the blue rim has to be the brighter one, by more than 30 steps out of 255.
    EXPECT_GT(blue - red, 30) << "red " << red << ", blue " << blue;
    // The blue line is still being drawn; this ends its press.
    Release();
}

// ------------------------------------------------------------------ level 5

class Level5Test : public StoryLevelTest {
protected:
    Level5Controller& L5() { return Controller<Level5Controller>(); }
    // Taken from the marker object, not from the towel, so it stays put while the towel is
    // dragged.
    vel::Vector3 Home() { return L5().correctOldDress->transform().position(); }
    /// Drags the towel off her and lets go `dx` world units to the left of where it sits.
    void PullTowel(float dx) {
        ScreenPoint from = ScreenOfWorld(Home());
        // The distance is turned into pixels by the camera: at 64 pixels a unit, a dx of 2 is a
        // drag of 128 pixels.
        ScreenPoint to = ScreenOfWorld(Home() - vel::Vector3{dx, 0, 0});
        Drag(from, to, 0.5);
    }
};

TEST_F(Level5Test, TheTowelComesOffAndTheDressSnapsOnWhileTheFingerIsDown) {
    StartAtLevel(5);
    EXPECT_EQ(TakeRows().events, (std::vector<std::string>{"level_start"}));
    RunSeconds(1.5);
    Look("level5-intro.png");
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 10));
    EXPECT_TRUE(L5().hintObject->activeSelf());
    Look("level5-open.png");

    // The towel held: she shows her bikini, the towel is lifted over her.
    Begin(DragScript(ScreenOfWorld(Home()), ScreenOfWorld(Home() - vel::Vector3{2.5f, -1, 0}), 0.4, false));
    // Stops with the towel 2.5 units to the left and still held, because the bikini and the lifted
    // depth belong to the drag itself.
    FinishGesture();
    EXPECT_EQ(Clothes(), "Clothes/Bikini");
    EXPECT_FLOAT_EQ(L5().oldDress->transform().position().z, Level5Controller::kDragZ);
    Look("level5-towel-held.png");
    Release();
    EXPECT_EQ(L5().currentPhase, Level5Controller::Level5Phase::Phase2);
    EXPECT_FALSE(L5().oldDress->activeSelf());
    // Another object takes the towel's place once it is off, and it lies where the finger let go.
    EXPECT_TRUE(L5().towel->activeSelf());
    EXPECT_NEAR(L5().towel->transform().position().x, Home().x - 2.5f, 0.02);

    // The dress: it snaps on as soon as it is within reach, the finger still down.
    ScreenPoint dress = LevelPoint("GameScreen/newDress");
    ScreenPoint target = LevelPoint("GameScreen/correctPos");
    // Aims 20 pixels above the target, about 0.31 units, so the dress has to snap from nearby and
    // not from an exact hit.
    Begin(DragScript(dress, target + ScreenPoint{0, 20}, 0.6, false));
    FinishGesture();
    EXPECT_FALSE(L5().newDress->activeSelf());
    EXPECT_EQ(Clothes(), "Clothes/Night_Club_Dress");
    EXPECT_EQ(levels().mcController->shoesSkin, "Shoes/High_Heels_Idle");
    EXPECT_FALSE(Playable());
    // The finger is still down, so the dress was put on by the move and not by a release.
    EXPECT_TRUE(engine().input().current().GetMouseButton());
    Release();
    Look("level5-dressed.png");
    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 3));
    ExpectWonAt("GameScreen");
}

TEST_F(Level5Test, ATowelLetGoWithinTwoUnitsGoesBackOnHer) {
    Open(5);
    const float step = 1.0f / 64;  // one pixel
    struct Case {
        float dx;
        bool removed;
    };
    // The limit itself still counts as near: at exactly 2 units the towel goes back, and one pixel
    // more, 2.015625, takes it off. The removing case has to come last, since after it there is no
    // towel on her to pull.
    for (Case c : {Case{0.5f, false}, Case{2.0f, false}, Case{2.0f + step, true}}) {
        SCOPED_TRACE(c.dx);
        PullTowel(c.dx);
        EXPECT_EQ(L5().currentPhase == Level5Controller::Level5Phase::Phase2, c.removed);
        // The checks below describe a towel that went back, which no longer holds once it is off.
        if (c.removed) break;
        EXPECT_EQ(Clothes(), "Clothes/Towel");
        vel::Vector3 back = L5().oldDress->transform().position();
        EXPECT_NEAR(back.x, Home().x, 1e-4);
        EXPECT_NEAR(back.y, Home().y, 1e-4);
        EXPECT_FLOAT_EQ(back.z, Level5Controller::kTowelRestZ);
        EXPECT_TRUE(L5().oldDress->activeSelf());
    }
    // A dress let go away from her stays where it was let go, and can be taken again.
    ScreenPoint dress = LevelPoint("GameScreen/newDress");
    Drag(dress, {300, 1000}, 0.3);
    EXPECT_TRUE(L5().newDress->activeSelf());
    EXPECT_FALSE(L5().isPressed);
    EXPECT_TRUE(Playable());
    // Starts from the very point of the last release, so it takes hold only if the dress has
    // stayed there.
    Drag({300, 1000}, LevelPoint("GameScreen/correctPos"), 0.4);
    EXPECT_FALSE(Playable());
}

// ------------------------------------------------------------------ level 6

class Level6Test : public StoryLevelTest {
protected:
    Level6Controller& L6() { return Controller<Level6Controller>(); }
    ScreenPoint DogPoint() { return LevelPoint("GameScreen/Dog"); }
    // His position is at his feet, so 2.4 units up is about the middle of his body, well away from
    // the borders of the drop zone.
    ScreenPoint ManPoint() { return ScreenOfWorld(L6().npcAnim->transform().position() + vel::Vector3{0, 2.4f, 0}); }
    /// Times the chase began since the last CountChasesFromNow.
    std::size_t Chases() { return capture_->Count("Step 3"); }
    // emplace destroys the old capture before it builds a new one, so the count starts again from
    // zero.
    void CountChasesFromNow() { capture_.emplace(); }
    void SetUp() override {
        // The harness is set up first. The capture has to exist before a test calls Chases, which
        // reads the optional without a check.
        StoryLevelTest::SetUp();
        CountChasesFromNow();
    }
    std::optional<vel::ScopedLogCapture> capture_;
};

TEST_F(Level6Test, TheDogDroppedOnTheManChasesHimOff) {
    StartAtLevel(6);
    EXPECT_EQ(TakeRows().events, (std::vector<std::string>{"level_start"}));
    RunSeconds(5);
    Look("level6-intro.png");
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 10));
    EXPECT_TRUE(L6().MCTalk->activeSelf());
    Look("level6-open.png");

    Begin(DragScript(DogPoint(), ManPoint(), 0.5, false));
    FinishGesture();
    EXPECT_TRUE(L6().DogAnim->activeSelf());
    // Only the picture of the resting dog is switched off, not its object; the animated dog is
    // shown in its place while it is held.
    EXPECT_FALSE(L6().Dog->GetComponent<vel::SpriteRenderer>()->enabled());
    EXPECT_TRUE(Sounding("DogBark"));
    Look("level6-dog-held.png");
    Release();
    EXPECT_FALSE(Playable());
    // The dog becomes a child of the man's object, so it moves along with him through the chase.
    EXPECT_EQ(L6().DogAnim->transform().parent(), &L6().NPC->transform());
    RunSeconds(2);
    Look("level6-chase.png");
    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 6));
    EXPECT_GT(L6().NPC->transform().position().x, 11.9f);
    Look("level6-end.png");
    // The drop must start the chase once, not again on later frames.
    EXPECT_EQ(Chases(), 1u);
    ExpectWonAt("GameScreen");
}

// InDropZone is static and works on a bare position, so its borders are tested before any level is
// open. The pairs fix them: x 0.2 is in and 0.19 is out, 5.19 is in and 5.2 is out; downwards
// -4.39 is in and -4.4 is out, and upwards 3.5 is out.
TEST_F(Level6Test, TheDropZoneCoversTheManAndNothingElse) {
    struct Case {
        vel::Vector3 at;
        bool delivered;
    };
    for (Case c : {Case{{0.2f, 0, 0}, true}, Case{{5.2f, 0, 0}, false}, Case{{1, 3.5f, 0}, false}, Case{{5.19f, -4.39f, 0}, true},
                   Case{{0.19f, 0, 0}, false}, Case{{1, -4.4f, 0}, false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        EXPECT_EQ(Level6Controller::InDropZone(c.at), c.delivered);
    }
    Open(6);
    // On screen the zone holds the man from his shoes to his hair.
    vel::Vector3 man = L6().npcAnim->transform().position();
    // Three heights on his own position, from 0.1 to 4.4 units up, tie the numbers above to where
    // he really stands once the level is open.
    for (float up : {0.1f, 2.0f, 4.4f}) EXPECT_TRUE(Level6Controller::InDropZone(man + vel::Vector3{0, up, 0})) << up;
    // A dog let go elsewhere falls asleep where it lies, and every release stops the sounds.
    Begin(DragScript(DogPoint(), {150, 900}, 0.4, false));
    FinishGesture();
    EXPECT_TRUE(Sounding("DogBark"));
    Release();
    EXPECT_FALSE(Sounding("DogBark"));
    EXPECT_TRUE(Playable());
    EXPECT_FALSE(L6().DogAnim->activeSelf());
    EXPECT_TRUE(L6().Dog->GetComponent<vel::SpriteRenderer>()->enabled());
    // Within one pixel of the release point: the dog is not sent back to where it started.
    EXPECT_NEAR(ScreenOf(L6().Dog->transform()).x, 150, 1);
    // Started by hand, so that the tap below has a sound to stop that no drag began.
    Korvel::Sound::SoundManager::PlaySound(vel::AudioSystem::Current().LoadClip("Sounds/Level6/DogChase"), true);
    ASSERT_TRUE(Sounding("DogChase"));
    // A precondition of the tap: over the interface, the press might not reach the level at all.
    ASSERT_FALSE(vel::UiSystem::Current().IsPointerOverUi({360, 300}));
    Tap({360, 300});  // on the empty road
    EXPECT_FALSE(Sounding("DogChase"));
    EXPECT_TRUE(Playable());
}

TEST_F(Level6Test, TheSpaceKeyAloneWins) {
    Open(6);
    auto space = std::make_shared<vel::ScriptedInput>();
    space->Key(vel::KeyCode::Space);
    Perform(space);
    // No dog was dragged, so input can only have been closed by the key.
    EXPECT_FALSE(Playable());
    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 8));
    EXPECT_EQ(Chases(), 1u);
    ExpectWonAt("GameScreen");
}

TEST_F(Level6Test, SpaceAndADeliveredDogOnOneFrameWinOnce) {
    Open(6);
    int wins = 0;
    // Counts the events that carry a win; the payload has to be a bool, or the cast throws.
    EventDispatcher::Instance().RegisterListener(EventID::ShowEndGame, [&wins](vel::Component*, const std::any& won) {
        wins += std::any_cast<bool>(won) ? 1 : 0;
    });
    Begin(DragScript(DogPoint(), ManPoint(), 0.4, false));
    FinishGesture();
    // Without the dog in hand the release below would deliver nothing, and the test would prove
    // only the key.
    ASSERT_TRUE(L6().isPressed);
    // The key goes down in a tick of its own. Its release is then queued together with the
    // finger's, so that a single tick handles both.
    engine().input().Queue({vel::InputEvent::Type::KeyDown, {}, vel::KeyCode::Space, {}});
    engine().Tick();
    engine().input().Queue({vel::InputEvent::Type::PointerUp, ManPoint(), vel::KeyCode::None, {}});
    engine().input().Queue({vel::InputEvent::Type::KeyUp, {}, vel::KeyCode::Space, {}});
    engine().Tick();
    EXPECT_FALSE(Playable());
    // The drop still takes effect on that frame, although the key was released on it too.
    EXPECT_EQ(L6().DogAnim->transform().parent(), &L6().NPC->transform());
    ASSERT_TRUE(RunUntil([&] { return Mark().shown; }, 8));
    // One more second, in which a second win would still show up in the counters.
    RunSeconds(1);
    EXPECT_EQ(Chases(), 1u);
    EXPECT_EQ(wins, 1);
}


// ------------------------------------------------------------------ all three

class StoryTeardownTest : public StoryLevelTest {};

TEST_F(StoryTeardownTest, ARetryInAFadeOrAnEndingRunsNothingOfTheOldLevel) {
    struct Case {
        int level;
        const char* moment;
        std::function<void()> reach;  ///< from the level's start to the moment of the retry
        const char* heroineParent;    ///< where the new level has her once it opens
    };
    // Joins both colours of level 4, red first. The waits in the cases count from the second join,
    // so 4 seconds is about 2 seconds into the shower.
    auto solve4 = [&] {
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 20));
        for (auto [a, b] : {std::pair{"red2", "red1"}, std::pair{"blue1", "blue2"}})
            Drag(LevelPoint(std::string("GameScreen/mainPlay/") + a), LevelPoint(std::string("GameScreen/mainPlay/") + b), 0.3);
    };
    const Case cases[] = {
        {4, "in the first fade", [&] { RunSeconds(0.3); }, "GameScreen/CharShower/mainCharacter3"},
        {4, "under the shower", [&] { solve4(); RunSeconds(4); }, "GameScreen/CharShower/mainCharacter3"},
        {4, "walking out", [&] { solve4(); RunSeconds(9.5); }, "GameScreen/CharShower/mainCharacter3"},
        {5, "in the first fade", [&] { RunSeconds(0.3); }, "GameScreen/mainCharacter"},
        {6, "in the first fade", [&] { RunSeconds(0.3); }, "GameScreen/MC"},
        {6, "in the chase", [&] {
             ASSERT_TRUE(RunUntil([&] { return Playable(); }, 20));
             auto space = std::make_shared<vel::ScriptedInput>();
             space->Key(vel::KeyCode::Space);
             Perform(space);
             RunSeconds(2);
         }, "GameScreen/MC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.moment);
        // The cases share one engine and its error count, so each is compared with the count at
        // its own start.
        const std::size_t errorsBefore = Errors();
        StartAtLevel(c.level);
        c.reach();
        // The retry has to come before the ending is over; with the mark already up, the case
        // would test another moment.
        ASSERT_FALSE(Mark().shown);
        levels().LoadLevel(c.level);  // the HUD's retry
        // Opened after the reload, so it holds only what is logged from then on, not the steps the
        // old level had rightly taken.
        vel::ScopedLogCapture log;
        // Waiting for the new level to open also gives the old one's pending steps time to fire,
        // if they were still alive.
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 25));
        RunSeconds(1);
        EXPECT_FALSE(Mark().shown);
        // The new level has only just opened and nobody has played it, so a line of step 4 or of a
        // win could only come from the old one.
        EXPECT_EQ(log.Count("Step 4"), 0u);
        EXPECT_EQ(log.Count("Win"), 0u);
        ASSERT_TRUE(levels().mcController);
        // LevelObject looks in the level now loaded, so a heroine still hanging in the old scene
        // fails here.
        EXPECT_EQ(levels().mcController->transform().parent(), &LevelObject(c.heroineParent));
        EXPECT_EQ(Errors(), errorsBefore);
    }
}

}  // namespace
}  // namespace play_test
