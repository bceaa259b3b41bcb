/*
 * Checks the life of event subscriptions. Subscribe returns a StatConnection that owns the
 * subscription: destroying or disconnecting it stops the calls, and it may outlive the event.
 * Handlers may also add and remove subscriptions while the event is being raised.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "stats/StatEvent.h"

TEST(StatEvent, SameHandlerTwiceRunsTwiceAndConnectionsEndSubscriptions) {
    StatEvent<int> event;
    std::vector<int> seen;
    auto handler = [&](int v) { seen.push_back(v); };
    auto first = event.Subscribe(handler);
    {
        auto second = event.Subscribe(handler);
        // Both subscriptions are live, so 1 is recorded twice. The inner scope then ends the
        // second, 2 arrives once, and 3 reaches nobody.
        event.Raise(1);
    }
    event.Raise(2);
    event.Unsubscribe(first);
    event.Raise(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 2}));
    EXPECT_FALSE(first.Connected());
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(StatEvent, ChangesDuringARaiseWaitOrTakeEffectAtOnce) {
    StatEvent<> event;
    std::vector<std::string> order;
    // Declared before the handlers so that the first one can change them by reference while it
    // runs.
    StatConnection late, second;
    auto first = event.Subscribe([&] {
        order.push_back("first");
        second.Disconnect();  // not called in this raise
        if (!late.Connected()) late = event.Subscribe([&] { order.push_back("late"); });
    });
    second = event.Subscribe([&] { order.push_back("second"); });
    event.Raise();
    // The second raise calls first, then late, which was added during the first raise and had to
    // wait for this one.
    event.Raise();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(StatEvent, ConnectionMayOutliveItsEvent) {
    StatConnection connection;
    {
        auto event = std::make_unique<StatEvent<>>();
        connection = event->Subscribe([] {});
        EXPECT_TRUE(connection.Connected());
    }
    // The connection notices that its event has gone, and disconnecting it afterwards has no
    // effect.
    EXPECT_FALSE(connection.Connected());
    connection.Disconnect();
}
