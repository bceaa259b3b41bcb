/*
 * Runs tweens frame by frame on a fixture engine and checks the positions, scales, colours, logged
 * errors and callback counts they leave behind. The expected values rest on a step of 1/60 s, so
 * 30 frames are half a second. A test starts a tween on a target, runs frames and then reads that
 * target, while the engine's TweenSystem tells how many tweens are still alive. Values inside a
 * move are compared with a tolerance, end values mostly exactly. The curve test at the end calls
 * the easing functions directly and needs no engine.
 */
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "support/EngineFixture.h"

namespace vel {
namespace {

class TweenTest : public test::EngineTest {
protected:
    TweenTest() { TweenSystem::Of(engine()); }  // the game makes it before its first frame

    GameObject& Make(Vector3 at = {}) {
        GameObject& o = engine().CreateObject("Mover");
        o.transform().set_position(at);
        return o;
    }
    // Counts the tweens of the whole engine, not of one object, so zero proves that a test left
    // none behind.
    std::size_t Active() { return TweenSystem::Of(engine()).ActiveCount(); }
};

// The smallest colour target: a component with a plain field, so fading can be tested without a
// widget or a renderer.
struct Tinted : Component, IColorTarget {
    Color color = Color::white();
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
};

TEST_F(TweenTest, MovesAlongItsCurveAndCompletesOnceAtTheEnd) {
    struct Case { Ease ease; float atHalf; };
    // Halfway from 0 to 10, Linear is at 5, OutQuad at 1 - 0.5 * 0.5 = 0.75 and so 7.5, InQuad at
    // 0.5 * 0.5 = 0.25 and so 2.5.
    for (Case c : {Case{Ease::Linear, 5.0f}, Case{Ease::OutQuad, 7.5f}, Case{Ease::InQuad, 2.5f}}) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        GameObject& o = Make({0, 3, 1});
        int completed = 0;
        Tween::MoveX(o.transform(), 10, 1).SetEase(c.ease).OnComplete([&] { ++completed; });
        engine().RunFrames(30);
        EXPECT_NEAR(o.transform().position().x, c.atHalf, 1e-3);
        EXPECT_EQ(o.transform().position().y, 3);  // the other axes stay
        // This makes 59 of 60 frames, one short of the end, so a callback that fires a frame early
        // is caught.
        engine().RunFrames(29);
        EXPECT_EQ(completed, 0);
        engine().RunFrames(1);
        EXPECT_EQ(completed, 1);
        // Exact on purpose: the last step has to land on the end value itself, not on a rounded
        // neighbour.
        EXPECT_EQ(o.transform().position().x, 10);
        engine().RunFrames(30);
        EXPECT_EQ(completed, 1);
        engine().Destroy(&o);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    GameObject& o = Make();
    Tween::Move(o.transform(), {4, -8, 0}, 2);
    // One second of two: OutQuad has covered 0.75 of the way, so 4 gives 3 and -8 gives -6. A
    // linear move would stand at 2 and -4.
    engine().RunFrames(60);
    EXPECT_NEAR(o.transform().position().x, 3, 1e-3);
    EXPECT_NEAR(o.transform().position().y, -6, 1e-3);
}

TEST_F(TweenTest, MadeDuringAFrameEndsExactlyItsDurationLater) {
    GameObject& o = Make();
    int startFrame = 0, endFrame = 0;
    engine().AddPhaseHook(FramePhase::Routines, [&] {
        // The hook runs again in later frames; without this guard each of them would start another
        // tween and move the start frame.
        if (engine().time().frameCount != 10) return;
        startFrame = engine().time().frameCount;
        Tween::MoveY(o.transform(), 1, 0.5f).OnComplete([&] { endFrame = engine().time().frameCount; });
    });
    engine().RunFrames(10);
    EXPECT_EQ(o.transform().position().y, 0);  // no time has passed for it yet
    engine().RunFrames(50);
    // 0.5 s is 30 frames. If the frame that made the tween already counted as elapsed time, the
    // difference would be 29.
    EXPECT_EQ(endFrame - startFrame, 30);
}

TEST_F(TweenTest, CompletionCanChainTheNextTween) {
    GameObject& o = Make();
    bool second = false;
    Tween::MoveX(o.transform(), 1, 0.5f).OnComplete([&] {
        Tween::MoveX(o.transform(), 3, 0.5f).SetEase(Ease::Linear).OnComplete([&] { second = true; });
    });
    // The first tween ends at frame 30 with x at 1. The second then goes from 1 to 3, and 15 of
    // its 30 frames bring it to 2, so it starts where the first one stopped and loses no frame in
    // between.
    engine().RunFrames(45);
    EXPECT_NEAR(o.transform().position().x, 2, 1e-3);
    engine().RunFrames(15);
    EXPECT_TRUE(second);
}

// From 350 to 10 is 20 degrees forward through 360, or 340 back. Each frame is checked because a
// turn the long way round would reach the same end.
TEST_F(TweenTest, RotationTakesTheShortestWay) {
    GameObject& o = Make();
    o.transform().set_eulerAngles({0, 0, 350});
    Tween::Rotate(o.transform(), {0, 0, 10}, 1).SetEase(Ease::Linear);
    for (int frame = 1; frame <= 60; ++frame) {
        engine().Tick();
        // The signed difference hides the wrap at 360: an angle read as 5 counts as 15 degrees
        // from the start.
        float fromStart = Mathf::DeltaAngle(350, o.transform().eulerAngles().z);
        ASSERT_GE(fromStart, -1e-3) << "frame " << frame;
        ASSERT_LE(fromStart, 20 + 1e-3) << "frame " << frame;
        if (frame == 30) {
            // Halfway is 360, which may be read as about 0 or as just under 360; the difference
            // treats both alike.
            EXPECT_NEAR(Mathf::DeltaAngle(0, o.transform().eulerAngles().z), 0, 1e-2);
        }
    }
    EXPECT_NEAR(Mathf::DeltaAngle(10, o.transform().eulerAngles().z), 0, 1e-3);
}

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
    GameObject& parent = Make();
    GameObject& child = engine().CreateObject("Child", &parent.transform());
    bool completed = false;
    Tween::MoveX(child.transform(), 5, 1).OnComplete([&] { completed = true; });
    Tween::Scale(child.transform(), 2, 1).OnComplete([&] { completed = true; });
    engine().RunFrames(20);
    engine().Destroy(&parent);  // the child goes with it, this very frame
    // Checked before another frame runs: destroying the parent has to drop both of the child's
    // tweens at once, not at the next update.
    EXPECT_EQ(Active(), 0u);
    // Runs well past the one second both tweens had, so a leftover one would have completed or
    // logged an error by now.
    engine().RunFrames(60);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(TweenTest, KeepsRunningWhileItsTargetIsInactive) {
    GameObject& o = Make();
    bool completed = false;
    Tween::LocalMove(o.transform(), {1, 2, 3}, 0.5f).OnComplete([&] { completed = true; });
    o.SetActive(false);
    engine().RunFrames(30);
    EXPECT_TRUE(completed);
    EXPECT_EQ(o.transform().localPosition(), (Vector3{1, 2, 3}));
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    GameObject& scaled = Make();
    GameObject& real = Make();
    Tween::MoveX(scaled.transform(), 1, 1).SetEase(Ease::Linear);
    Tween::MoveX(real.transform(), 1, 1).SetEase(Ease::Linear).SetIgnoreTimeScale();
    engine().RunFrames(15);
    engine().time().timeScale = 0;
    // Both are at 0.25 after 15 frames. These 30 add half a second of real time, which takes the
    // unscaled tween to 0.75 and leaves the other where it was.
    engine().RunFrames(30);
    EXPECT_NEAR(scaled.transform().position().x, 0.25f, 1e-3);
    EXPECT_NEAR(real.transform().position().x, 0.75f, 1e-3);
    engine().time().timeScale = 1;
    // The 15 frames before the freeze and these 45 make the full second; frozen time is neither
    // lost nor caught up.
    engine().RunFrames(45);
    EXPECT_EQ(scaled.transform().position().x, 1);
}

TEST_F(TweenTest, KillStopsWithoutCompletionUnlessAskedToComplete) {
    GameObject& a = Make();
    GameObject& b = Make();
    int completions = 0;
    Tween::MoveX(a.transform(), 4, 1).OnComplete([&] { ++completions; });
    Tween::Scale(a.transform(), 3, 1).OnComplete([&] { ++completions; });
    Tween::MoveX(b.transform(), 4, 1).OnComplete([&] { ++completions; });
    engine().RunFrames(30);
    float stoppedAt = a.transform().position().x;
    // The result is the number of tweens stopped, here the move and the scale of the same
    // transform.
    EXPECT_EQ(Tween::Kill(a.transform()), 2);
    engine().RunFrames(60);
    EXPECT_EQ(a.transform().position().x, stoppedAt);
    EXPECT_EQ(completions, 1);  // only b's

    TweenHandle h = DOMoveX(b.transform(), -4, 1);
    EXPECT_TRUE(h.IsActive());
    // Completing jumps to the end value within the call, with no frame run. The tween was made on
    // the transform, yet it is found through its object.
    EXPECT_EQ(DOKill(b, true), 1);
    EXPECT_EQ(b.transform().position().x, -4);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tween::Kill(b), 0);
}

TEST_F(TweenTest, ExceptionsInCallbacksAreLoggedAndOthersGoOn) {
    GameObject& o = Make();
    bool other = false;
    Tween::MoveX(o.transform(), 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    // The setter throws for values above 0.5, so it would throw again in later frames if the tween
    // lived on. The single log entry expected below means the first throw ends it.
    Tween::To([] { return 0.0f; }, [](float v) { if (v > 0.5f) throw std::runtime_error("bad value"); }, 1, 0.2f);
    Tween::MoveY(o.transform(), 1, 0.3f).OnComplete([&] { other = true; });
    engine().RunFrames(30);
    EXPECT_TRUE(other);
    EXPECT_EQ(Errors("boom"), 1u);
    EXPECT_EQ(Errors("bad value"), 1u);
    EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, DelayTakesTheStartValueWhenItStarts) {
    GameObject& o = Make();
    Tween::MoveX(o.transform(), 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
    engine().RunFrames(15);
    o.transform().set_position({6, 0, 0});  // moved while the tween waits
    engine().RunFrames(15);
    EXPECT_EQ(o.transform().position().x, 6);
    // The delay ended at frame 30 with x at 6, so half of the way to 10 is 8. A start value taken
    // when the tween was made would give 5.
    engine().RunFrames(15);
    EXPECT_NEAR(o.transform().position().x, 8, 1e-3);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
    GameObject& o = Make();
    int completed = 0;
    // The duration is that of one loop: 30 frames out to 2 and 30 back to 1. Completion belongs to
    // the whole run, so it must not fire at the turn.
    Tween::Scale(o.transform(), 2, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
    engine().RunFrames(30);
    EXPECT_NEAR(o.transform().localScale().x, 2, 1e-3);
    EXPECT_EQ(completed, 0);
    engine().RunFrames(15);
    EXPECT_NEAR(o.transform().localScale().x, 1.5f, 1e-3);
    engine().RunFrames(15);
    EXPECT_EQ(o.transform().localScale(), Vector3::one());
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, FadesTheAlphaOfAColourTargetAndDiesWithIt) {
    GameObject& o = Make();
    auto& tint = o.AddComponent<Tinted>();
    tint.color = {0.2f, 0.4f, 0.6f, 1};
    Tween::Fade(tint, 0, 1).SetEase(Ease::Linear);
    engine().RunFrames(30);
    EXPECT_NEAR(tint.color.a, 0.5f, 1e-3);
    EXPECT_EQ(tint.color.r, 0.2f);
    EXPECT_TRUE(Tween::IsTweening(tint));
    // Only the component goes and its object stays, so the tween has to be tied to the component
    // it fades.
    engine().Destroy(&tint);
    EXPECT_FALSE(Tween::IsTweening(tint));
    engine().RunFrames(40);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(TweenTest, ANegativeDurationIsAnErrorAndEndsAtOnce) {
    GameObject& o = Make();
    bool completed = false;
    // The wrong duration is reported with the method, the object's name and the value, and the
    // tween still reaches its end and calls back on the first tick.
    Tween::MoveX(o.transform(), 3, -1).OnComplete([&] { completed = true; });
    engine().Tick();
    EXPECT_TRUE(completed);
    EXPECT_EQ(o.transform().position().x, 3);
    EXPECT_EQ(Errors("MoveX of Mover has a duration of -1"), 1u);
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndIsFoundByName) {
    // Walks the name table, so a curve added there is covered too. Progress outside 0 to 1 is
    // clamped: -3 counts as 0 and 7 as 1.
    for (auto& [name, ease] : EnumNames<Ease>::values) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(Evaluate(ease, 0), 0);
        EXPECT_EQ(Evaluate(ease, 1), 1);
        EXPECT_EQ(Evaluate(ease, -3), 0);
        EXPECT_EQ(Evaluate(ease, 7), 1);
        EXPECT_EQ(EaseFromName(name), ease);
    }
    // The lookup accepts the "Ease." prefix and a small first letter; an unknown name gives no
    // value instead of a default curve.
    EXPECT_EQ(EaseFromName("Ease.inOutSine"), Ease::InOutSine);
    EXPECT_EQ(EaseFromName("Wobbly"), std::nullopt);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1);  // overshoots
    EXPECT_NEAR(Evaluate(Ease::InOutCubic, 0.5f), 0.5f, 1e-6);
}

}  // namespace
}  // namespace vel
