/*
 * Plays animations on a sample skeleton and checks both the resulting pose and the callbacks heard
 * on the way. SetAnimation puts an entry on a numbered track and returns it, the test hangs
 * callbacks on that entry, and stepping then moves time and poses bones and slots. The numbers
 * rest on the sample data, where Wave lasts 1.5 s and Idle 2 s, so editing that data can break
 * these tests. Only the key interpolation test brings its own.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "SkeletonTestData.h"

using namespace vel;

namespace {

// A skeleton and an animation state built from the same sample data; Step is what joins them, by
// handing the skeleton to Apply.
struct Figure {
    Skeleton skeleton{LoadSampleSkeleton()};
    AnimationState state{LoadSampleSkeleton()};

    // Order matters: time moves first, Apply then writes the local pose for that time, and the
    // world transforms are worked out from the new local values. A delta of 0 poses the current
    // time again without moving on.
    void Step(float delta) {
        state.Update(delta);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
    float Rotation(const char* bone) { return skeleton.FindBone(bone)->rotation; }
    std::string Face() { return skeleton.FindSlot("face")->attachmentName; }
};

}  // namespace

TEST(AnimationState, SetAnimationReplacesTheTrackAtOnce) {
    Figure figure;
    TrackEntry* wave = figure.state.SetAnimation(0, "Wave", false);
    ASSERT_NE(wave, nullptr);
    int waveCompletions = 0, waveEnds = 0;
    wave->Complete = [&](TrackEntry&) { ++waveCompletions; };
    wave->End = [&](TrackEntry&) { ++waveEnds; };
    figure.Step(0.5f);
    EXPECT_GT(figure.Rotation("armR"), 180 + 100);
    EXPECT_EQ(figure.Face(), "open");

    TrackEntry* idle = figure.state.SetAnimation(0, "Idle", true);
    EXPECT_EQ(figure.state.GetCurrent(0), idle);
    // End is heard inside SetAnimation, before any further Step. The old entry is read here and
    // not after the next Step.
    EXPECT_EQ(waveEnds, 1);
    EXPECT_TRUE(wave->Ended());
    figure.Step(0);
    // What only the wave keyed is back to the setup pose; Idle poses its own start.
    EXPECT_NEAR(figure.Rotation("armR"), 180, 1e-4);
    EXPECT_NEAR(figure.skeleton.FindBone("body")->y, 1, 1e-6);
    EXPECT_EQ(figure.Face(), "smile");
    figure.Step(2);
    EXPECT_EQ(waveCompletions, 0) << "a replaced entry hears nothing more";
}

TEST(AnimationState, SinglePlayCompletesOnceAtItsEnd) {
    Figure figure;
    TrackEntry* wave = figure.state.SetAnimation(0, "Wave", false);
    std::vector<std::string> heard;
    wave->Complete = [&](TrackEntry& e) { heard.push_back("complete@" + std::to_string(e.TrackTime())); };
    wave->Event = [&](TrackEntry&, const AnimationEvent& ev) { heard.push_back(ev.name); };
    for (int i = 0; i < 5; ++i) figure.Step(0.25f);  // 1.25 s of 1.5
    EXPECT_EQ(heard, (std::vector<std::string>{"wave"}));
    figure.Step(0.25f);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard.back().rfind("complete@1.5", 0), 0u) << heard.back();
    for (int i = 0; i < 8; ++i) figure.Step(0.25f);
    EXPECT_EQ(heard.size(), 2u);
    // It holds its last frame.
    EXPECT_NEAR(figure.Rotation("armR"), 180, 1e-4);
    EXPECT_EQ(figure.Face(), "smile");
}

TEST(AnimationState, LoopingCompletesAtEveryLoop) {
    // Idle loops every 2 s, and landing exactly on the end counts. In the last row time goes from
    // 0 to 4.5, passing 2 and 4, then to 9.5, passing 6 and 8, which makes 4 completions.
    struct Case {
        std::vector<float> steps;
        int completions;
    } cases[] = {
        {{1.5f}, 0},
        {{2.0f}, 1},
        {{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, 2},
        {{4.5f, 5.0f}, 4},  // one long frame passes two loop ends
    };
    for (const auto& c : cases) {
        Figure figure;
        int completions = 0;
        figure.state.SetAnimation(0, "Idle", true)->Complete = [&](TrackEntry&) { ++completions; };
        for (float step : c.steps) figure.Step(step);
        EXPECT_EQ(completions, c.completions) << c.steps.size() << " steps";
    }
}

TEST(AnimationState, EventsComeBeforeTheCompletionOfTheirPlay) {
    Figure figure;
    std::vector<std::string> heard;
    TrackEntry* wave = figure.state.SetAnimation(0, "Wave", true);
    wave->Complete = [&](TrackEntry&) { heard.push_back("complete"); };
    wave->Event = [&](TrackEntry&, const AnimationEvent& ev) { heard.push_back(ev.name); };
    // Plays end at 1.5 and 3.0, and the third is 0.2 s in, before its event. The notifications
    // come in time order, not grouped by kind.
    figure.Step(3.2f);  // two plays and a bit of the third
    EXPECT_EQ(heard, (std::vector<std::string>{"wave", "complete", "wave", "complete"}));
}

TEST(AnimationState, CompletionMaySetTheNextAnimation) {
    // One play, then another, then a loop: chained from the completion callbacks.
    Figure figure;
    std::vector<std::string> played;
    TrackEntry* first = figure.state.SetAnimation(0, "Wave", false);
    first->Complete = [&](TrackEntry&) {
        played.push_back("Wave");
        // This replaces the entry whose callback is still running, so the state has to cope with a
        // track that changes in the middle of its own notification.
        TrackEntry* second = figure.state.SetAnimation(0, "Wave", false);
        // The inner callback outlives the outer one, so it may refer to figure and played, which
        // belong to the test, but not to second, which is a local of the outer callback.
        second->Complete = [&](TrackEntry&) {
            played.push_back("Wave again");
            figure.state.SetAnimation(0, "Idle", true);
        };
    };
    // Five seconds in all: the two waves take 3 s and Idle runs for the rest.
    for (int i = 0; i < 20; ++i) figure.Step(0.25f);
    EXPECT_EQ(played, (std::vector<std::string>{"Wave", "Wave again"}));
    EXPECT_EQ(figure.state.GetCurrent(0)->GetAnimation().Name(), "Idle");
}

TEST(AnimationState, ACallbackThatThrowsIsLoggedAndTheOtherNotificationsStillCome) {
    Figure figure;
    figure.state.owner = "'figure' (test)";
    std::vector<std::string> heard;
    TrackEntry* low = figure.state.SetAnimation(0, "Wave", false);
    low->Complete = [](TrackEntry&) { throw std::runtime_error("low broke"); };
    TrackEntry* high = figure.state.SetAnimation(1, "Wave", false);
    high->Event = [&](TrackEntry&, const AnimationEvent& ev) { heard.push_back(ev.name); };
    high->Complete = [&](TrackEntry&) { heard.push_back("complete"); };
    ScopedLogCapture log;
    figure.Step(2);  // both tracks finish their play in this one update
    EXPECT_EQ(heard, (std::vector<std::string>{"wave", "complete"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "low broke"), 1u);
    // The logged text names the callback, the animation and the owner string set above, so a
    // failing callback can be traced to its object.
    EXPECT_EQ(log.Count(LogLevel::Error, "Complete callback of animation 'Wave' on 'figure' (test)"), 1u);
    // The state is whole again: a replaced entry is still set free and later plays report.
    TrackEntry* again = figure.state.SetAnimation(1, "Wave", false);
    again->Complete = [&](TrackEntry&) { heard.push_back("again"); };
    figure.Step(2);
    EXPECT_EQ(heard.back(), "again");
}

TEST(AnimationState, UnknownAnimationIsRefusedWithOneLineAndChangesNothing) {
    Figure figure;
    TrackEntry* idle = figure.state.SetAnimation(0, "Idle", true);
    figure.Step(0.5f);
    ScopedLogCapture log;
    EXPECT_EQ(figure.state.SetAnimation(0, "Dance", true), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("no animation named \"Dance\""));
    // Same entry, not ended, time still 0.5: the failed call neither replaced nor restarted what
    // was playing.
    EXPECT_EQ(figure.state.GetCurrent(0), idle);
    EXPECT_FALSE(idle->Ended());
    EXPECT_FLOAT_EQ(idle->TrackTime(), 0.5f);
}

TEST(AnimationState, KeysInterpolateOrHold) {
    auto data = SkeletonData::FromText(R"({
        "bones": [{"name": "b", "rotation": 10, "scaleX": 2}],
        "animations": {"A": {"duration": 2, "bones": {"b": {
            "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90, "curve": "stepped"}, {"time": 2, "value": 0}],
            "scale": [{"time": 1, "x": 2, "y": 3}]}}}}})", "keys.json");
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "A", false);
    // The steps add up to 0.5, 1.25, 1.75 and 2.25 s. Rotation keys are added to the setup value
    // and scale keys multiply it: at 1.25 s that is 10 + 90 = 100 degrees, 2 * 2 = 4 and 1 * 3 =
    // 3. The last row is past the 2 s duration and holds the final keys.
    struct Case {
        float step, rotation, scaleX, scaleY;
    } cases[] = {
        {0.5f, 10 + 45, 2, 1},     // linear half way; before its first key the scale keeps the setup pose
        {0.75f, 10 + 90, 4, 3},    // stepped key holds until the next; scale multiplies the setup
        {0.5f, 10 + 90, 4, 3},
        {0.5f, 10 + 0, 4, 3},      // the end of the play
    };
    for (const auto& c : cases) {
        state.Update(c.step);
        state.Apply(skeleton);
        const Bone& bone = skeleton.Bones()[0];
        EXPECT_NEAR(bone.rotation, c.rotation, 1e-4) << state.GetCurrent(0)->TrackTime();
        EXPECT_NEAR(bone.scaleX, c.scaleX, 1e-5);
        EXPECT_NEAR(bone.scaleY, c.scaleY, 1e-5);
    }
}

TEST(AnimationState, TimeScalesMultiply) {
    Figure figure;
    figure.state.timeScale = 2;
    TrackEntry* wave = figure.state.SetAnimation(0, "Wave", false);
    wave->timeScale = 0.5f;
    figure.Step(0.4f);
    // 0.4 * 2 * 0.5 = 0.4. With the state's scale at 0, the next whole second adds nothing.
    EXPECT_FLOAT_EQ(wave->TrackTime(), 0.4f);
    figure.state.timeScale = 0;
    figure.Step(1);
    EXPECT_FLOAT_EQ(wave->TrackTime(), 0.4f);
}
