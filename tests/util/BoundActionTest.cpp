/*
 * Checks that an action bound to a component runs only while that component's object lives, with
 * and without an argument, and that binding an empty action yields an empty one.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "support/EngineFixture.h"
#include "util/BoundAction.h"

namespace {

class Owner : public vel::Component {};

class BoundActionTest : public vel::test::EngineTest {};

TEST_F(BoundActionTest, RunsWhileTheOwnerLivesAndNeverOnceItIsDestroyed) {
    vel::GameObject& go = engine().CreateObject("owner");
    Owner& owner = go.AddComponent<Owner>();
    int runs = 0;
    std::function<void()> action = BoundAction::To(owner, [&runs] { ++runs; });
    std::function<void(int)> withArgument = BoundAction::To<int>(owner, std::function<void(int)>([&runs](int n) { runs += n; }));

    action();
    withArgument(10);
    // 1 from the plain action plus 10 from the argument; the total must stay 11 from here on.
    EXPECT_EQ(runs, 11);

    engine().Destroy(&go);  // pending destruction already counts as gone
    action();
    withArgument(10);
    EXPECT_EQ(runs, 11);
    engine().RunFrames(1);
    action();
    EXPECT_EQ(runs, 11);
}

TEST_F(BoundActionTest, AnEmptyActionStaysEmpty) {
    Owner& owner = engine().CreateObject("owner").AddComponent<Owner>();
    // An empty result lets a holder test the function before calling it.
    EXPECT_FALSE(BoundAction::To(owner, {}));
}

}  // namespace
