/*
 * Checks delayed calls tied to an owner component, timers addressed by an integer id, list
 * replacement helpers and small time types. The engine tests schedule an action that bumps a
 * captured counter, move the engine forward by a tick or by seconds, then compare the counter.
 * Setting the time scale to zero separates what follows game time from what follows real time.
 * Timers also leave visible traces, a named host object and an entry in a count, which the tests
 * use to see that nothing stays behind.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/EngineFixture.h"
#include "support/LifetimeProbe.h"
#include "util/Extensions.h"
#include "util/ShortTimeInGame.h"
#include "util/TimeCoolDown.h"
#include "util/TimeHelper.h"

using namespace vel;

namespace {
struct Owner : Component {};
using Delays = test::EngineTest;
using Timers = test::EngineTest;
}  // namespace

// With a real delay of zero the action has finished before the call returns, so whatever it
// touches must be ready beforehand.
TEST_F(Delays, ScaledDelayOfZeroRunsLaterRealDelayOfZeroRunsInsideTheCall) {
    auto& owner = engine().CreateObject("owner").AddComponent<Owner>();
    int scaled = 0, real = 0;
    Extensions::StartDelayMethod(&owner, 0, [&] { ++scaled; });
    Extensions::StartDelayMethodRealTime(&owner, 0, [&] { ++real; });
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    engine().Tick();
    EXPECT_EQ(scaled, 1);
}

TEST_F(Delays, ScaledDelayWaitsOutTimeScaleZeroRealDelayDoesNot) {
    auto& owner = engine().CreateObject("owner").AddComponent<Owner>();
    int scaled = 0, real = 0;
    Extensions::StartDelayMethod(&owner, 0.5f, [&] { ++scaled; });
    Extensions::StartDelayMethodRealTime(&owner, 0.5f, [&] { ++real; });
    // With the scale at zero, the next 2 seconds count towards the real delay only.
    engine().time().timeScale = 0;
    engine().RunSeconds(2);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(real, 1);
    engine().time().timeScale = 1;
    // The scaled delay starts from nothing here: 0.45 s is short of 0.5, and the further 0.1 s
    // takes it to 0.55.
    engine().RunSeconds(0.45);
    EXPECT_EQ(scaled, 0);
    engine().RunSeconds(0.1);
    EXPECT_EQ(scaled, 1);
}

TEST_F(Delays, PendingCallsDieWithTheirOwnerAndNullActionsAreHarmless) {
    auto& destroyed = engine().CreateObject("destroyed").AddComponent<Owner>();
    auto& hidden = engine().CreateObject("hidden").AddComponent<Owner>();
    int runs = 0;
    Extensions::StartDelayMethod(&destroyed, 0.1f, [&] { ++runs; });
    Extensions::StartDelayMethodRealTime(&hidden, 0.1f, [&] { ++runs; });
    Extensions::StartDelayMethod(&hidden, 0.05f, nullptr);
    engine().Destroy(&destroyed.gameObject());
    Extension::Hide(&hidden);
    engine().RunSeconds(0.3);
    // Hiding drops a pending call rather than pausing it: after showing the owner again, 0.3 s
    // would be ample for a paused 0.1 s call to fire.
    Extension::Show(&hidden.gameObject());
    engine().RunSeconds(0.3);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(Timers, IdsStartAtOneAndRefusedTimersIssueNone) {
    // The two kinds signal refusal differently, the largest int for a one-shot and -1 for a
    // repeating timer, so a caller cannot test both with one value.
    EXPECT_EQ(TimeHelper::SetTimer([] {}, 0), 2147483647);
    EXPECT_EQ(TimeHelper::SetTimer(nullptr, 1), 2147483647);
    EXPECT_EQ(TimeHelper::SetRepeatTimer([] {}, -1), -1);
    // The three refusals above used up no id, and both kinds draw from the same sequence.
    EXPECT_EQ(TimeHelper::SetTimer([] {}, 1), 1);
    EXPECT_EQ(TimeHelper::SetRepeatTimer([] {}, 1), 2);
    // A timer's host object is named after its id in decimal, which is how the tests find it.
    EXPECT_NE(engine().Find("1"), nullptr);
    EXPECT_NE(engine().Find("2"), nullptr);
}

TEST_F(Timers, OneShotFiresOnceThenItsHostIsGoneAndKillingIsHarmless) {
    int fired = 0;
    int id = TimeHelper::SetTimer([&] { ++fired; }, 0.25f);
    engine().BeginNewScene("Other");  // hosts survive scene loads
    engine().RunSeconds(0.2);
    EXPECT_EQ(fired, 0);
    engine().RunSeconds(0.1);
    EXPECT_EQ(fired, 1);
    engine().RunSeconds(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(engine().Find(std::to_string(id)), nullptr);
    // Covers an id that has already fired, the same id again, and one that was never issued.
    TimeHelper::KillTimer(id);
    TimeHelper::KillTimer(id);
    TimeHelper::KillTimer(12345);
    EXPECT_EQ(TimeHelper::Count(), 0u);
}

TEST_F(Timers, RepeatingTimerFirstFiresAfterAHundredthThenEveryPeriodUntilKilled) {
    // With a 5 ms step the checks land on exact marks: the first call comes at 0.01 s, then one
    // every 0.02 s, at 0.03, 0.05 and 0.07.
    engine().SetManualStep(0.005);
    int fired = 0;
    int id = TimeHelper::SetRepeatTimer([&] { ++fired; }, 0.02f);
    engine().RunSeconds(0.005);
    EXPECT_EQ(fired, 0);  // 0.005 s
    engine().RunSeconds(0.005);
    EXPECT_EQ(fired, 1);  // 0.01 s
    engine().RunSeconds(0.02);
    EXPECT_EQ(fired, 2);  // 0.03 s
    engine().RunSeconds(0.04);
    EXPECT_EQ(fired, 4);  // 0.07 s
    TimeHelper::KillTimer(id);
    engine().RunSeconds(0.2);
    EXPECT_EQ(fired, 4);
}

TEST_F(Timers, KilledBeforeFiringNeverRuns) {
    int fired = 0;
    int id = TimeHelper::SetTimer([&] { ++fired; }, 0.1f);
    TimeHelper::KillTimer(id);
    engine().RunSeconds(0.5);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine().Find(std::to_string(id)), nullptr);
}

TEST_F(Timers, TimerIgnoringTheTimeScaleCountsRealSecondsEvenWhenPaused) {
    int fired = 0, repeats = 0;
    engine().time().timeScale = 0;
    TimeHelper::SetTimer([&] { ++fired; }, 0.5f, true);
    TimeHelper::SetRepeatTimer([&] { ++repeats; }, 0.1f, true);
    TimeHelper::SetTimer([&] { ++fired; }, 0.5f, false);  // scaled: waits for the game
    engine().RunSeconds(0.6);
    EXPECT_EQ(fired, 1);
    // Calls at 0.01, 0.11, 0.21, 0.31, 0.41 and 0.51 s would make six; asking for five leaves room
    // for how frames fall.
    EXPECT_GE(repeats, 5);
}

// The action is taken out of the map before it runs: killing its own timer inside it must not
// destroy the action that is running (its captures would go with it).
TEST_F(Timers, AnActionMayKillItsOwnTimer) {
    struct Case { bool repeating; };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.repeating ? "repeating" : "one-shot");
        bool gone = false, goneDuringAction = false;
        int runs = 0, id = 0;
        auto probe = std::make_shared<vel::test::LifetimeProbe>(&gone);
        // The id is captured by reference because it is assigned only once the timer has been
        // created, after this lambda is built.
        std::function<void()> action = [probe, &id, &runs, &gone, &goneDuringAction] {
            TimeHelper::KillTimer(id);
            goneDuringAction = gone;
            ++runs;
        };
        id = c.repeating ? TimeHelper::SetRepeatTimer(action, 0.05f) : TimeHelper::SetTimer(action, 0.1f);
        // Dropping the test's own action and probe leaves the timer's copy as the last holder, so
        // the flag shows when the timer lets its action go.
        action = nullptr;
        probe.reset();
        engine().RunSeconds(0.5);
        // In 0.5 s a repeating timer of 0.05 s would run many times, so a single run shows that
        // the kill inside the action also stopped the repeats.
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(goneDuringAction);
        EXPECT_TRUE(gone);
        EXPECT_EQ(TimeHelper::Count(), 0u);
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(Timers, AOneShotWhoseActionThrowsLeavesNothingBehind) {
    // Taken before the timer exists, so an equal count at the end means its host was removed
    // despite the exception.
    std::size_t objects = engine().objectCount();
    TimeHelper::SetTimer([] { throw std::runtime_error("broken action"); }, 0.1f);
    engine().RunSeconds(0.3);
    EXPECT_EQ(TimeHelper::Count(), 0u);
    EXPECT_EQ(engine().objectCount(), objects) << "the host is gone";
    // The exception does not escape from running the engine; it ends up as one logged error.
    EXPECT_EQ(Errors("broken action"), 1u);
}

TEST(ListHelpers, ReplaceFirstReplaceAllAndLazyReplace) {
    std::vector<char> list{'a', 'b', 'a'};
    // On a mutable list the result is the index of the replaced element, or -1 when the value is
    // absent.
    EXPECT_EQ(Extensions::Replace(&list, 'a', 'c'), 0);
    EXPECT_EQ(list, (std::vector<char>{'c', 'b', 'a'}));
    EXPECT_EQ(Extensions::Replace(&list, 'z', 'c'), -1);
    list = {'a', 'b', 'a'};
    Extensions::ReplaceAll(&list, 'a', 'c');
    EXPECT_EQ(list, (std::vector<char>{'c', 'b', 'c'}));

    const std::vector<int> source{1, 2, 1};
    // A pointer to const selects the overload that returns a view instead of editing in place.
    auto view = Extensions::Replace(&source, 1, 9);
    EXPECT_EQ(std::vector<int>(view.begin(), view.end()), (std::vector<int>{9, 2, 9}));
    EXPECT_EQ(source, (std::vector<int>{1, 2, 1}));  // lazy: the source is untouched

    std::vector<int>* none = nullptr;
    // Caught by hand rather than with EXPECT_THROW because the parameter name carried by the
    // exception is checked too.
    try {
        Extensions::ReplaceAll(none, 1, 2);
        FAIL() << "a null list must fail";
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "source");
    }
    EXPECT_THROW(Extensions::Replace(none, 1, 2), ArgumentNullError);
    const std::vector<int>* noSequence = nullptr;
    EXPECT_THROW((void)Extensions::Replace(noSequence, 1, 2), ArgumentNullError);
}

TEST(SmallTimeTypes, CoolDownBorrowsAndFinishesShortTimeCopies) {
    // Start time, expected time one second later, and whether the countdown is then over. 1:00:00
    // borrows through both fields to 0:59:59, while 0:00:00 borrows down to -1:59:59, which counts
    // as finished. Reaching 0:00:04 does not.
    struct Case { int h, m, s; int eh, em, es; bool finished; };
    const Case cases[] = {
        {0, 1, 0, 0, 0, 59, false},
        {1, 0, 0, 0, 59, 59, false},
        {0, 0, 5, 0, 0, 4, false},
        {0, 0, 0, -1, 59, 59, true},
    };
    for (const Case& c : cases) {
        TimeCoolDown t(c.h, c.m, c.s);
        t.CoolDownSec();
        EXPECT_EQ(t.hours, c.eh);
        EXPECT_EQ(t.minute, c.em);
        EXPECT_EQ(t.second, c.es);
        EXPECT_EQ(t.isFinishCount(), c.finished);
    }
    // 1 × 3600 + 2 × 60 + 3 = 3723.
    EXPECT_EQ(TimeCoolDown(1, 2, 3).GetSecondTime(), 3723);

    TimeInGame when;
    when.Day = 3; when.Month = 4; when.Year = 2026; when.Hours = 5; when.Minutes = 6; when.Second = 7;
    ShortTimeInGame s(when);
    // Six different values, so two swapped fields would show.
    EXPECT_EQ((std::vector<int>{s.d, s.mo, s.y, s.h, s.mi, s.s}), (std::vector<int>{3, 4, 2026, 5, 6, 7}));
    ShortTimeInGame empty;
    EXPECT_EQ(empty.y, 0);
}

TEST_F(Delays, CastGivesNullForAnotherType) {
    struct Other : Component {};
    auto& owner = engine().CreateObject("o").AddComponent<Owner>();
    EXPECT_EQ(Extension::Cast<Owner>(&owner), &owner);
    EXPECT_EQ(Extension::Cast<Other>(&owner), nullptr);
}
