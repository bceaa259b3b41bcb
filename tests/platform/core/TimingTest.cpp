/*
 * Checks when delayed work runs as the engine's time moves on: routines, methods called by name
 * through the scheduler, reactive timers, work posted from a thread and scripted input. The
 * routines write their results through pointers into the test's own variables, so these can still
 * be read after the owning component is gone. Each test sets up its work, advances by Tick,
 * RunFrames or RunSeconds, and then compares counts or sequences. Time scale and step length,
 * where they matter, are set before time is advanced. Several tests also destroy or switch off the
 * owner to see that its pending work ends with it.
 */
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Methods.h"
#include "platform/core/ReactiveTimers.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Routine.h"
#include "support/EngineFixture.h"

using namespace vel;

namespace {

struct Host : Component {
    int ticks = 0;
    void Methods(MethodVisitor& m) override { m("Tick", [this] { ++ticks; }); }
};

Routine AfterScaled(float seconds, int* hits) {
    co_await WaitSeconds(seconds);
    ++*hits;
}

Routine AfterReal(float seconds, int* hits) {
    co_await WaitRealSeconds(seconds);
    ++*hits;
}

Routine Nested(std::vector<int>* out) {
    out->push_back(1);
    co_await NextFrame();
    out->push_back(2);
}

Routine Outer(std::vector<int>* out) {
    out->push_back(0);
    // The nested routine starts at once and runs up to its own wait. When it ends, this one goes
    // on in the same frame, so one Tick adds both 2 and 3.
    co_await Nested(out);
    out->push_back(3);
    co_await NextFrame();
    out->push_back(4);
}

Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}

using Timing = test::EngineTest;

}  // namespace

TEST_F(Timing, ScaledWaitsStopAtTimeScaleZeroRealOnesGoOn) {
    auto& host = engine().CreateObject("host").AddComponent<Host>();
    int scaled = 0, real = 0;
    host.StartCoroutine(AfterScaled(0.5f, &scaled));
    host.StartCoroutine(AfterReal(0.5f, &real));
    engine().time().timeScale = 0;
    // No scaled time passes during this second, so the scaled wait still has its full 0.5 s ahead
    // when the scale returns to 1.
    engine().RunSeconds(1.0);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    engine().time().timeScale = 1;
    engine().RunSeconds(0.6);
    EXPECT_EQ(scaled, 1);
}

TEST_F(Timing, AWaitOfZeroResumesOnALaterFrameAndNestedRoutinesRunInOrder) {
    auto& host = engine().CreateObject("host").AddComponent<Host>();
    int hits = 0;
    host.StartCoroutine(AfterScaled(0, &hits));
    // Even a wait of zero gives up the current step; the routine goes on in the next Tick, not
    // within StartCoroutine.
    EXPECT_EQ(hits, 0);
    engine().Tick();
    EXPECT_EQ(hits, 1);

    std::vector<int> order;
    host.StartCoroutine(Outer(&order));
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    engine().Tick();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    engine().Tick();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(Timing, RoutinesEndSilentlyWithTheirOwner) {
    int destroyedHits = 0, deactivatedHits = 0;
    auto& a = engine().CreateObject("a").AddComponent<Host>();
    auto& b = engine().CreateObject("b").AddComponent<Host>();
    a.StartCoroutine(AfterScaled(0.1f, &destroyedHits));
    b.StartCoroutine(AfterScaled(0.1f, &deactivatedHits));
    engine().Destroy(&a.gameObject());
    b.gameObject().SetActive(false);
    engine().RunSeconds(0.2);
    // Activating the owner again must not revive the routine. The second run of 0.2 s would expose
    // one that had only been paused.
    b.gameObject().SetActive(true);
    engine().RunSeconds(0.2);
    EXPECT_EQ(destroyedHits, 0);
    EXPECT_EQ(deactivatedHits, 0);
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(Timing, ARoutineThatDestroysItsOwnerFinishesItsStepSafely) {
    // The flags live in the test: the component itself is freed at the end of the first frame.
    struct SelfDestroy : Component {
        Routine Run(bool* reached, bool* after) {
            co_await NextFrame();
            // Destruction is deferred, so the component outlives this step and the flag below can
            // still be set.
            engine().Destroy(&gameObject());
            *reached = true;
            // The routine ends at this wait: its owner is gone by the next frame, so it is never
            // resumed.
            co_await NextFrame();
            *after = true;
        }
    };
    bool reached = false, after = false;
    auto& s = engine().CreateObject("s").AddComponent<SelfDestroy>();
    s.StartCoroutine(s.Run(&reached, &after));
    engine().Tick();
    EXPECT_TRUE(reached);
    engine().Tick();
    EXPECT_FALSE(after) << "the routine ended with its owner";
    EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(Timing, AnExceptionInARoutineIsLogged) {
    auto& host = engine().CreateObject("host").AddComponent<Host>();
    host.StartCoroutine(Throws());
    // The throw comes in the first frame; the second shows that a failed routine is not resumed
    // and logged again.
    engine().RunFrames(2);
    EXPECT_EQ(Errors("routine failed"), 1u);
}

TEST_F(Timing, SchedulerRunsNamedMethodsOnceOrRepeatedlyAndStopsWithTheComponent) {
    engine().SetManualStep(0.005);
    auto& host = engine().CreateObject("host").AddComponent<Host>();
    // Calls fall due at 0.01, 0.03, 0.05 and 0.07 s. The runs below end just past 0.01, 0.03 and
    // 0.07 s, which gives 1, 2 and 4 ticks.
    host.InvokeRepeating("Tick", 0.01f, 0.02f);
    engine().RunSeconds(0.0101);
    EXPECT_EQ(host.ticks, 1);
    engine().RunSeconds(0.02);
    EXPECT_EQ(host.ticks, 2);
    engine().RunSeconds(0.04);
    EXPECT_EQ(host.ticks, 4);
    host.CancelInvoke("Tick");
    engine().RunSeconds(0.1);
    EXPECT_EQ(host.ticks, 4);

    host.Invoke("Tick", 0.05f);
    // An unknown method name is logged once as an error and does not keep the valid "Tick" call
    // from running.
    host.Invoke("Missing", 0.0f);
    engine().RunSeconds(0.1);
    EXPECT_EQ(host.ticks, 5);
    EXPECT_EQ(Errors("no method 'Missing'"), 1u);

    // Left pending on purpose when the host is destroyed: the scheduler must drop the entry, as a
    // repeating one would never run out by itself.
    host.InvokeRepeating("Tick", 0, 0.01f);
    engine().Destroy(&host.gameObject());
    engine().RunSeconds(0.1);
    EXPECT_EQ(engine().scheduler().count(), 0u);
}

TEST_F(Timing, ReactiveTimersIgnoreTimeScaleAndEndWhenDisposedOrWithTheirOwner) {
    auto& host = engine().CreateObject("host").AddComponent<Host>();
    engine().time().timeScale = 0;
    int once = 0;
    std::vector<std::int64_t> counts;
    auto t = Observable::Timer(0.5, [&] { ++once; });
    auto i = Observable::Interval(0.25, [&](std::int64_t n) { counts.push_back(n); });
    // Adds to the same counter as the timer above. Its owner is destroyed before time moves, so a
    // count of exactly 1 also proves that this interval never fired.
    auto bound = Observable::Interval(0.1, [&](std::int64_t) { ++once; }).AddTo(host);
    engine().Destroy(&host.gameObject());
    // The interval fires at 0.25 and 0.5 s and passes 0 and 1; the timer fires once at 0.5 s. All
    // this happens at time scale zero.
    engine().RunSeconds(0.51);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 1}));
    i.Dispose();
    engine().RunSeconds(1);
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_TRUE(bound.IsDisposed());
}

TEST_F(Timing, WorkPostedFromAnotherThreadRunsOnTheNextFrame) {
    int runs = 0;
    std::thread worker([&] { engine().Post([&] { ++runs; }); });
    // Joining first makes sure the work has been posted, so the zero below shows that Post only
    // queues it. The counter needs no lock, since it changes during Tick on this thread.
    worker.join();
    EXPECT_EQ(runs, 0);
    engine().Tick();
    EXPECT_EQ(runs, 1);
}

TEST_F(Timing, ScriptedTapIsSeenAsDownThenUp) {
    auto script = std::make_shared<ScriptedInput>();
    // The tap gives a frame down and a frame up, the wait one empty frame, and the drag a press,
    // two held frames and a release: 2 + 1 + 4 = 7 frames. The frame of a press also counts as
    // held.
    script->Tap({100, 200}).Wait(1).Drag({0, 0}, {10, 10}, 2);
    engine().input().Play(script);
    std::vector<std::string> seen;
    for (int f = 0; f < 7; ++f) {
        engine().Tick();
        Input& in = engine().input();
        std::string s;
        if (in.GetMouseButtonDown()) s += "D";
        if (in.GetMouseButton()) s += "H";
        if (in.GetMouseButtonUp()) s += "U";
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"DH", "U", "", "DH", "H", "H", "U"}));
    EXPECT_EQ(engine().input().mousePosition().x, 10);
}

TEST_F(Timing, InvokeRepeatingRefusesARateThatIsNotAboveZero) {
    auto& host = engine().CreateObject("host").AddComponent<Host>();
    // NaN is in the list because every ordered comparison with it is false: a test for "rate <= 0"
    // would let it through.
    for (float rate : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        host.InvokeRepeating("Tick", 0, rate);
        EXPECT_FALSE(host.IsInvoking("Tick")) << rate;
    }
    engine().RunSeconds(0.2);
    EXPECT_EQ(host.ticks, 0);
    EXPECT_EQ(Errors("InvokeRepeating refused: "), 3u);
    EXPECT_EQ(Errors("method 'Tick'"), 3u);
    EXPECT_EQ(Errors(host.Describe()), 3u);
}

// Float sums of a frame's time fall seconds behind over hours of frames.
TEST_F(Timing, ScaledTimeKeepsUpWithRealTimeOverAnHour) {
    // At 60 frames a second this is 216,000 frames, enough for small rounding errors in each frame
    // to add up.
    engine().RunFrames(60 * 3600);
    EXPECT_NEAR(engine().time().realtime, 3600.0, 1e-6);
    EXPECT_NEAR(engine().time().scaledTime, 3600.0, 1e-6);
    // The looser bound fits a float: near 3600, neighbouring float values lie about 0.00024 apart.
    EXPECT_NEAR(Time::time(), 3600.0f, 0.001f);
    EXPECT_NEAR(engine().time().fixedScaledTime, 3600.0, 0.03);
}
