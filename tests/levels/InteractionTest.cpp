/*
 * Plays the level's draggable objects, result marks and small callback components and checks what
 * they do to transforms, level state and recorded events. Each test begins with StartAndPlay, then
 * drives the components either by scripted pointer input or by calling their methods directly. For
 * input, Screen turns world points into pointer positions through the level's camera, and Play
 * feeds them to the engine frame by frame. Slides, physics contacts and hiding take frames, so the
 * tests run the engine before looking at those results.
 */
#include <gtest/gtest.h>

#include "levels/AnimationMoveComplete.h"
#include "levels/ColliderTrigger.h"
#include "levels/DragObject.h"
#include "levels/DragObject2.h"
#include "levels/NewDragObject.h"
#include "levels/ResultAppear.h"
#include "play/PlayStartup.h"
#include "platform/core/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/EventTrigger.h"

namespace play_test {
namespace {

using vel::Vector2;
using vel::Vector3;

class InteractionTest : public PlayTest {
protected:
    vel::Camera& camera() { return *levels().camera; }
    Vector2 Screen(Vector3 world) {
        Vector3 s = camera().WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The script is shared with the input system, so the lambda can ask the very object being
    // consumed whether it has finished. The extra Tick gives components one more frame after the
    // script's end to act on its last event.
    void Play(std::shared_ptr<vel::ScriptedInput> script) {
        engine().input().Play(script);
        engine().RunUntil([&] { return script->done(); }, 600);
        engine().Tick();
    }
};

// Compares each axis by itself, so a failure names the axis. The tolerance absorbs rounding from
// the trip between world and screen coordinates.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(InteractionTest, ResultAppearReportsTheWinOnlyForTheSuccessMark) {
    StartAndPlay();
    record().currentLevel = 2;  // the record moved on: the mark reports what it was given
    // Differs from the 3 given to SetReport below, so a reported "03" can only have come from the
    // report.
    TrackingHelper::countRetry() = 4;
    ResultAppear& success = *levels().success->GetComponent<ResultAppear>();
    ResultAppear& fail = *levels().fail->GetComponent<ResultAppear>();
    levels().success->SetActive(true);
    levels().fail->SetActive(true);

    // The failure mark goes first, while no win has been recorded; the empty lists below would
    // prove nothing after the success mark had run.
    fail.CompleteAppear();
    engine().RunFrames(2);
    EXPECT_FALSE(levels().fail->activeSelf());
    EXPECT_TRUE(Events("level_win").empty());
    EXPECT_TRUE(Events("level_end").empty());
    EXPECT_EQ(LastProperty("best_level"), "<none>");

    success.SetReport(1, 3);
    success.CompleteAppear();
    engine().RunFrames(2);
    EXPECT_FALSE(levels().success->activeSelf());
    std::vector<std::string> names = LevelEventNames();
    EXPECT_EQ(names, (std::vector<std::string>{"level_start", "level_win", "level_end"}));
    auto win = Events("level_win"), end = Events("level_end");
    ASSERT_EQ(win.size(), 1u);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(Text(win[0], "level_id"), "01");
    EXPECT_EQ(Text(win[0], "level_retry"), "03");
    EXPECT_EQ(Text(end[0], "level_id"), "01");
    EXPECT_EQ(Text(end[0], "result"), "win");
    EXPECT_EQ(LastProperty("best_level"), "01");

    // Not given a level (shown by something other than the level manager): the record's.
    levels().success->SetActive(true);
    // The mark is completed again without a new SetReport. The earlier (1, 3) must not be reused:
    // level 2 comes from the record and 4 from the retry counter. The first win is still in the
    // list, hence back().
    success.CompleteAppear();
    engine().RunFrames(2);
    EXPECT_EQ(Text(Events("level_win").back(), "level_id"), "02");
    EXPECT_EQ(Text(Events("level_win").back(), "level_retry"), "04");
}

TEST_F(InteractionTest, DragObject2FollowsThePointersDisplacementFromAPressAnywhere) {
    StartAndPlay();
    vel::GameObject& picture = engine().CreateObject("Picture");
    picture.transform().set_position({1, 1, 3});
    DragObject2& drag = picture.AddComponent<DragObject2>();
    engine().Tick();

    // The picture sits at (1, 1), well away from this press, so the drag cannot depend on hitting
    // it.
    Vector2 far = Screen({-4, -6, 0});
    Play(std::make_shared<vel::ScriptedInput>(vel::ScriptedInput().Press(far).Move(Screen({-3, -5.5f, 0})).Move(Screen({-2, -5, 0}))));
    ExpectNear(picture.transform().position(), {3, 2, 0});  // moved by (2, 1), and z is 0
    EXPECT_TRUE(drag.isPressed);

    // The move after the release checks that a pointer which is no longer pressed leaves the
    // picture alone.
    Play(std::make_shared<vel::ScriptedInput>(vel::ScriptedInput().Release(Screen({-2, -5, 0})).Move(Screen({0, 0, 0}))));
    EXPECT_FALSE(drag.isPressed);
    ExpectNear(picture.transform().position(), {3, 2, 0});

    // A new press continues from where it stopped.
    Play(std::make_shared<vel::ScriptedInput>(vel::ScriptedInput().Press(Screen({4, 4, 0})).Move(Screen({3, 5, 0}))));
    // The press at (4, 4) and the move to (3, 5) give a displacement of (-1, 1), which takes (3,
    // 2) to (2, 3).
    ExpectNear(picture.transform().position(), {2, 3, 0});

    // Switched off, it freezes where it is.
    drag.set_enabled(false);
    // The last script ended without a release, so this move comes from a pointer still held down;
    // only the disabled component keeps the picture still.
    Play(std::make_shared<vel::ScriptedInput>(vel::ScriptedInput().Move(Screen({0, 0, 0}))));
    ExpectNear(picture.transform().position(), {2, 3, 0});
}

class DragObjectTest : public InteractionTest {
protected:
    // A draggable box in the world with its pointer trigger and its failed-release binding.
    DragObject& MakeBox(Vector3 at) {
        vel::GameObject& box = engine().CreateObject("Box");
        box.transform().set_position(at);
        box.AddComponent<vel::BoxCollider2D>();
        vel::EventTrigger& trigger = box.AddComponent<vel::EventTrigger>();
        DragObject& drag = box.AddComponent<DragObject>();
        // The listener holds a reference to the component, so the DragObject must stay on the box
        // for as long as its trigger can fire.
        trigger.AddListener(vel::EventTriggerType::EndDrag, [&drag](const vel::PointerEventData&) { drag.OnDragReleaseFail(); });
        // Lets the new components run a frame at the place given. That place is the one a release
        // slides back to, so tests move the box only after this returns.
        engine().Tick();
        return drag;
    }
};

TEST_F(DragObjectTest, ADraggedObjectFollowsThePointerAtItsOwnDepth) {
    StartAndPlay();
    DragObject& drag = MakeBox({0, 0, 2});
    vel::ScriptedInput press;
    press.Press(Screen({0, 0, 0})).Move(Screen({0.5f, 0.5f, 0})).Move(Screen({1, 1, 0})).Move(Screen({3, 2, 0}));
    Play(std::make_shared<vel::ScriptedInput>(press));
    // At the pointer, and at its own depth along the view axis however often it is dragged.
    ExpectNear(drag.transform().position(), {3, 2, 2});
    // No press is needed here: the first script ended while still holding the box, and this one
    // carries the same drag on.
    Play(std::make_shared<vel::ScriptedInput>(vel::ScriptedInput().Move(Screen({-2, 4, 0})).Move(Screen({-1, -3, 0}))));
    ExpectNear(drag.transform().position(), {-1, -3, 2});

    levels().isActionCorrect = true;  // the level counts this drop as right: no result
    Play(std::make_shared<vel::ScriptedInput>(vel::ScriptedInput().Release(Screen({-1, -3, 0}))));
    engine().RunSeconds(0.6);
    ExpectNear(drag.transform().position(), {0, 0, 0});  // slid back, local z 0
    // The drop uses up the flag, so one right action does not also cover the next drop.
    EXPECT_FALSE(levels().isActionCorrect);
    EXPECT_FALSE(levels().fail->activeSelf());
    EXPECT_TRUE(levels().isGameplaying);
}

TEST_F(DragObjectTest, AFailedReleaseReportsTheWrongAnswerAtOnceWhileSlidingBack) {
    StartAndPlay();
    EndGameCounter ends;
    // Attached before the release, because the loss is counted inside the OnDragReleaseFail call
    // and is checked before another frame runs.
    CountEndGame(ends);
    DragObject& drag = MakeBox({-1, 1, 0});
    drag.transform().set_position({3, 4, 0});

    drag.OnDragReleaseFail();
    EXPECT_EQ(ends.losses, 1);
    EXPECT_TRUE(levels().fail->activeSelf());
    engine().Tick();
    EXPECT_TRUE(Sounding("Wrong"));
    engine().RunSeconds(0.25);
    // A quarter of a second in, the box must be strictly between its release point at x = 3 and
    // its home at x = -1. A range is checked so the test does not depend on the easing of the
    // slide.
    Vector3 halfway = drag.transform().position();
    EXPECT_GT(halfway.x, -1);
    EXPECT_LT(halfway.x, 3);
    engine().RunSeconds(0.3);
    ExpectNear(drag.transform().position(), {-1, 1, 0});
    EXPECT_FALSE(levels().isActionCorrect);

    // Outside gameplay a late release does nothing: no slide, no second result.
    drag.transform().set_position({2, 2, 0});
    // The loss above ended gameplay. The wait of 0.6 seconds outlasts a whole slide, so one
    // started here would have carried the box from (2, 2) back to (-1, 1).
    drag.OnDragReleaseFail();
    engine().RunSeconds(0.6);
    ExpectNear(drag.transform().position(), {2, 2, 0});
    EXPECT_EQ(ends.losses, 1);
}

TEST_F(DragObjectTest, TheCallbacksOfTheSmallComponentsRunOnlyWhenSet) {
    StartAndPlay();
    // NewDragObject: a dynamic trigger box entering and leaving a static box.
    vel::GameObject& wall = engine().CreateObject("Wall");
    wall.transform().set_position({5, 0, 0});
    wall.AddComponent<vel::BoxCollider2D>();
    vel::GameObject& piece = engine().CreateObject("Piece");
    vel::Rigidbody2D& body = piece.AddComponent<vel::Rigidbody2D>();
    // Without gravity the piece stays where the test puts it, so it enters and leaves the wall
    // only when moved.
    body.set_gravityScale(0);
    piece.AddComponent<vel::BoxCollider2D>().set_isTrigger(true);
    piece.AddComponent<vel::EventTrigger>();
    NewDragObject& drag = piece.AddComponent<NewDragObject>();
    engine().Tick();
    piece.transform().set_position({5, 0, 0});
    engine().RunFrames(3);  // no callback yet: nothing happens
    piece.transform().set_position({0, 0, 0});
    engine().RunFrames(3);

    std::vector<std::pair<bool, std::string>> seen;
    // Set while the piece is outside the wall, so the next move is a fresh entry. The list is
    // captured by reference and has to outlive the callback's use.
    drag.SetTriggerAction([&](bool entered, const std::string& other) { seen.emplace_back(entered, other); });
    piece.transform().set_position({5, 0, 0});
    engine().RunFrames(3);
    piece.transform().set_position({0, 0, 0});
    engine().RunFrames(3);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, std::string>>{{true, "Wall"}, {false, ""}}));

    // AnimationMoveComplete and ColliderTrigger.
    vel::GameObject& clip = engine().CreateObject("Clip");
    AnimationMoveComplete& done = clip.AddComponent<AnimationMoveComplete>();
    EXPECT_TRUE(clip.GetComponent<AnimationMoveComplete>() != nullptr);
    EXPECT_TRUE(done.CallMethod("CompleteAnimation"));  // unset: nothing
    int completions = 0;
    done.completeAnimation = [&] { ++completions; };
    // The call returns true with and without a callback, so the counter is what shows that the
    // callback ran.
    EXPECT_TRUE(done.CallMethod("CompleteAnimation"));
    EXPECT_EQ(completions, 1);

    // The pot and floor come after the comparison of `seen`, since the floor covers the origin
    // where the piece rests and could add entries.
    vel::GameObject& pot = engine().CreateObject("Pot");
    pot.transform().set_position({0, 3, 0});
    pot.AddComponent<vel::Rigidbody2D>();
    pot.AddComponent<vel::BoxCollider2D>();
    ColliderTrigger& hits = pot.AddComponent<ColliderTrigger>();
    int contacts = 0;
    hits.SetCollisionCallback([&] { ++contacts; });
    vel::GameObject& floor = engine().CreateObject("Floor");
    floor.transform().set_position({0, 0, 0});
    floor.transform().set_localScale({6, 1, 1});
    floor.AddComponent<vel::BoxCollider2D>();
    // A fall of 3 units takes about 0.8 seconds at 9.81 units per second squared, so the pot lands
    // in time. It may touch more than once, hence the lower bound on contacts.
    engine().RunSeconds(1.5);
    EXPECT_GE(contacts, 1);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace play_test
