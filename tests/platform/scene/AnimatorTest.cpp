/*
 * Plays keyframe clips on an Animator and checks the animated values, the calls made when a clip
 * ends, and the errors for names that do not resolve. A shared clip builder supplies the keys, and
 * a small listener component counts the end calls that reach it by name. Time moves only through
 * RunFrames, at 60 frames a second, so the frame counts in the tests decide which keys and ends
 * have been passed.
 */
#include "platform/scene/Animator.h"

#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/scene/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace vel;

namespace {
using AnimatorTest = test::EngineTest;

// Exposes CompleteAppear by name, which is how the clip's end call finds it; the count shows both
// missing and repeated calls.
struct AppearListener : Component {
    int completed = 0;
    void Methods(MethodVisitor& m) override { m("CompleteAppear", [this] { ++completed; }); }
};
}  // namespace

VEL_REGISTER_COMPONENT(AppearListener);

namespace {
// A key's ease shapes the way to the next key. Alpha has the last key, at 1.5 s, and so sets the
// clip's length; scale and position finish at 0.5 s and hold their last values.
KeyframeClip AppearClip(Ref<GameObject> target) {
    KeyframeClip clip;
    clip.name = "Appear";
    clip.scale = {{0, {0, 0, 1}, Ease::OutBack}, {0.5f, {1, 1, 1}}};
    clip.alpha = {{0, 0}, {0.25f, 1}, {1.0f, 1, Ease::InQuad}, {1.5f, 0}};
    clip.position = {{0, {0, -1, 0}, Ease::OutQuad}, {0.5f, {0, 0, 0}}};
    clip.onEnd = {{target, "AppearListener", "CompleteAppear", {}}};
    return clip;
}
}  // namespace

TEST_F(AnimatorTest, AppearRunsItsKeysAndCallsTheEndMethodOnce) {
    GameObject& mark = engine().CreateObject("mark");
    auto& sprite = mark.AddComponent<SpriteRenderer>();
    GameObject& child = engine().CreateObject("tick", &mark.transform());
    auto& childSprite = child.AddComponent<SpriteRenderer>();
    auto& listener = mark.AddComponent<AppearListener>();
    auto& animator = mark.AddComponent<Animator>();
    animator.clips = {AppearClip(nullptr)};  // unset target: the animator's own object

    ASSERT_TRUE(animator.Play("Appear"));
    // Play applies the values at time 0 at once, before a frame runs, so the object does not show
    // for a frame at its old scale and alpha.
    EXPECT_EQ(mark.transform().localScale(), (Vector3{0, 0, 1}));
    EXPECT_FLOAT_EQ(sprite.color.a, 0);
    engine().RunFrames(15);  // 0.25 s: scale has overshot (out-back), alpha is full
    EXPECT_GT(mark.transform().localScale().x, 1.0f);
    EXPECT_NEAR(sprite.color.a, 1, 1e-4);
    // The clip's alpha reaches the sprites of child objects too.
    EXPECT_NEAR(childSprite.color.a, 1, 1e-4);
    EXPECT_EQ(listener.completed, 0);

    // 15 + 77 = 92 frames, just past the 90 that make up 1.5 s.
    engine().RunFrames(77);  // past 1.5 s in all
    EXPECT_EQ(mark.transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(mark.transform().localPosition(), (Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(sprite.color.a, 0);
    EXPECT_EQ(listener.completed, 1);
    EXPECT_FALSE(animator.IsPlaying());
    engine().RunFrames(60);
    EXPECT_EQ(listener.completed, 1);
}

TEST_F(AnimatorTest, PlaysOnEveryEnableAndLoopsCallAtEachEnd) {
    GameObject& receiver = engine().CreateObject("receiver");
    auto& listener = receiver.AddComponent<AppearListener>();
    GameObject& mark = engine().CreateObject("mark");
    // Inactive while it is set up, so that the clips and the default clip are in place when the
    // enable below starts playback.
    mark.SetActive(false);
    auto& animator = mark.AddComponent<Animator>();
    KeyframeClip clip = AppearClip(&receiver);
    animator.clips = {clip};
    animator.defaultClip = "Appear";
    mark.SetActive(true);
    EXPECT_TRUE(animator.IsPlaying());
    engine().RunFrames(100);
    EXPECT_EQ(listener.completed, 1);
    mark.SetActive(false);
    mark.SetActive(true);
    engine().RunFrames(100);
    EXPECT_EQ(listener.completed, 2);

    clip.name = "Pulse";
    clip.loop = true;
    // An explicit duration overrides the last key's 1.5 s, so this clip ends every 30 frames. The
    // animator holds its own copy of Appear, which these edits do not touch.
    clip.duration = 0.5f;
    animator.clips.push_back(clip);
    animator.Play("Pulse");
    engine().RunFrames(91);  // 1.5 s and a frame: three ends
    // Two ends from Appear and three from Pulse, at 0.5, 1.0 and 1.5 s: 2 + 3 = 5.
    EXPECT_EQ(listener.completed, 5);
    EXPECT_TRUE(animator.IsPlaying());
}

TEST_F(AnimatorTest, UnknownClipsAndBrokenCallsAreReported) {
    GameObject& mark = engine().CreateObject("mark");
    auto& animator = mark.AddComponent<Animator>();
    KeyframeClip clip = AppearClip(nullptr);
    // The first call names a component that the object lacks, the second a method that its
    // Animator lacks. Both must be reported, so one failed call may not stop the next.
    clip.onEnd = {{nullptr, "AppearListener", "CompleteAppear", {}}, {nullptr, "Animator", "Vanish", {}}};
    animator.clips = {clip};
    EXPECT_FALSE(animator.Play("Disappear"));
    EXPECT_EQ(Errors("no clip named 'Disappear'"), 1u);
    EXPECT_FALSE(animator.IsPlaying());
    animator.Play("Appear");
    engine().RunFrames(100);
    EXPECT_EQ(Errors("AppearListener.CompleteAppear on 'mark' (from 'mark' (vel.Animator)): the object has no component 'AppearListener'"), 1u);
    EXPECT_EQ(Errors("has no method 'Vanish'"), 1u);
}
