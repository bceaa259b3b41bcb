/*
 * Checks how a posted event reaches its listeners: the order of calls, the payload, and what
 * happens to listeners that throw, join during a post, lose their owner or remove themselves.
 * Listeners write to locals of the test through captured references, and PostEvent has run them by
 * the time it returns, so the results can be compared on the next line. The dispatcher belongs to
 * the current scene, which the engine fixture can replace.
 */
#include <any>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "frame/EventDispatcher.h"
#include "support/EngineFixture.h"
#include "support/LifetimeProbe.h"

namespace {
// An empty component that serves as a listener's owner, so that a test can destroy the object it
// sits on.
struct Owner : vel::Component {};
using EventBus = vel::test::EngineTest;
}  // namespace

TEST_F(EventBus, CallsInOrderTwiceWhenRegisteredTwiceAndCountsEvents) {
    std::vector<int> calls;
    auto one = [&](vel::Component*, const std::any&) { calls.push_back(1); };
    EventDispatcherExtension::RegisterListener(nullptr, EventID::ChangeGold, one);
    EventDispatcherExtension::RegisterListener(nullptr, EventID::ChangeGold, one);
    EventDispatcherExtension::RegisterListener(nullptr, EventID::ChangeGold, [&](vel::Component*, const std::any& p) {
        // Pushes 2 without a payload and 3 with one, so the expected list also proves that the
        // payload was empty.
        calls.push_back(p.has_value() ? 3 : 2);
    });
    EventDispatcherExtension::PostEvent(nullptr, EventID::ChangeGold);
    EventDispatcherExtension::PostEvent(nullptr, EventID::UpdateLevel);  // nobody listens
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
    // The count is of events that have listeners, not of callbacks: three callbacks on ChangeGold
    // count as 1, and posting UpdateLevel adds nothing.
    EXPECT_EQ(EventDispatcher::Instance().ListenerCount(), 1);
}

TEST_F(EventBus, ThrowingListenerIsLoggedOnceAndRemovedTheRestStillRun) {
    int after = 0;
    EventDispatcherExtension::RegisterListener(nullptr, EventID::ShowEndGame, [](vel::Component*, const std::any&) {
        throw std::runtime_error("listener broke");
    });
    EventDispatcherExtension::RegisterListener(nullptr, EventID::ShowEndGame, [&](vel::Component*, const std::any& p) {
        after += std::any_cast<bool>(p) ? 1 : 0;
    });
    EventDispatcherExtension::PostEvent(nullptr, EventID::ShowEndGame, true);
    // The second post shows the removal: the throwing listener logs no second error, while the
    // other one runs again and brings the count to 2.
    EventDispatcherExtension::PostEvent(nullptr, EventID::ShowEndGame, true);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(Errors("listener broke"), 1u);
    EXPECT_EQ(EventDispatcher::Instance().CallbackCount(EventID::ShowEndGame), 1);
}

TEST_F(EventBus, ListenersAddedDuringAPostWaitAndDestroyedOwnersAreSkipped) {
    int late = 0, owned = 0;
    auto& owner = engine().CreateObject("owner").AddComponent<Owner>();
    EventDispatcherExtension::RegisterListener(&owner, EventID::ChangeGold, [&](vel::Component*, const std::any&) { ++owned; });
    EventDispatcherExtension::RegisterListener(nullptr, EventID::ChangeGold, [&](vel::Component*, const std::any&) {
        // Registers on the very event being posted. The new listener must wait for the next post,
        // so late is 0 after the first post and 1 after the second.
        EventDispatcherExtension::RegisterListener(nullptr, EventID::ChangeGold, [&](vel::Component*, const std::any&) { ++late; });
    });
    EventDispatcherExtension::PostEvent(nullptr, EventID::ChangeGold);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(owned, 1);
    // No frame runs between this and the next post, so the owner's listener has to be skipped at
    // once.
    engine().Destroy(&owner.gameObject());
    EventDispatcherExtension::PostEvent(nullptr, EventID::ChangeGold);
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(late, 1);
}

TEST_F(EventBus, OneDispatcherPerSceneItsListenersGoWithIt) {
    int calls = 0;
    EventDispatcherExtension::RegisterListener(nullptr, EventID::UpdateLevel, [&](vel::Component*, const std::any&) { ++calls; });
    engine().BeginNewScene("Next");
    EventDispatcherExtension::PostEvent(nullptr, EventID::UpdateLevel);
    EXPECT_EQ(calls, 0);
    // Instance() now gives the new scene's dispatcher, which starts without listeners.
    EXPECT_EQ(EventDispatcher::Instance().ListenerCount(), 0);
}

TEST_F(EventBus, AListenerThatRemovesItselfKeepsItsCapturesUntilItReturns) {
    // goneDuringCall starts as true, so the test also fails if the listener never runs.
    bool gone = false, goneDuringCall = true;
    EventDispatcher::ListenerId id = 0;
    auto probe = std::make_shared<vel::test::LifetimeProbe>(&gone);
    // The id is known only after registration, so the callback captures it by reference and reads
    // it when it runs.
    id = EventDispatcherExtension::RegisterListener(nullptr, EventID::ShowRate,
        [probe, &id, &gone, &goneDuringCall](vel::Component*, const std::any&) {
            EventDispatcher::Instance().RemoveListener(EventID::ShowRate, id);
            goneDuringCall = gone;  // the removal must not have destroyed the running callback
        });
    // Drops the test's own reference. The callback now holds the last one, so the probe's end
    // marks the end of the captures.
    probe.reset();
    EventDispatcherExtension::PostEvent(nullptr, EventID::ShowRate);
    EXPECT_FALSE(goneDuringCall);
    EXPECT_TRUE(gone) << "removed: its captures go once it has returned";
}
