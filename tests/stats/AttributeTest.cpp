/*
 * Checks how one stat's value feeds another through linkers. A StatLinkerBasic multiplies the
 * linked stat's value by a ratio and yields a whole number; an Attribute sums its linkers into its
 * own base. Adding or removing a linker leaves the result as it was until UpdateLinkers, but once
 * linked, a change in the source reaches the attribute by itself. The tests also cover refusal of
 * links that would form a loop, and what remains when a source, linker or target is destroyed
 * first.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "stats/Attribute.h"
#include "stats/StatLinkerBasic.h"
#include "stats/StatModBaseAdd.h"
#include "stats/StatModBasePercent.h"

TEST(StatLinkerBasic, TruncatesTowardZeroAndSaturates) {
    struct Case {
        float statValue;
        float ratio;
        std::int32_t expected;
    };
    // The product is cut toward zero, so 7 x 0.5 = 3.5 gives 3 and -3.5 gives -3, where rounding
    // down would give -4. Products beyond the 32-bit range stop at its limits, and NaN becomes 0,
    // since converting such floats directly to an integer is undefined in C++.
    const std::vector<Case> cases = {
        {7, 0.5f, 3},
        {7, -0.5f, -3},
        {-7, 0.5f, -3},  // a plain stat may be negative
        {3e9f, 1, std::numeric_limits<std::int32_t>::max()},
        {-3e9f, 1, std::numeric_limits<std::int32_t>::min()},
        {1, std::numeric_limits<float>::infinity(), std::numeric_limits<std::int32_t>::max()},
        {1, std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        Stat stat;
        stat.StatBaseValue(c.statValue);
        StatLinkerBasic linker(stat, c.ratio);
        EXPECT_EQ(linker.Value(), c.expected) << c.statValue << " x " << c.ratio;
    }
}

TEST(Attribute, LinkedValuesFollowTheLinkedStat) {
    Attribute strength;
    strength.StatBaseValue(7);
    Attribute attack;
    attack.StatBaseValue(10);
    StatLinkerBasic halfStrength(strength, 0.5f);
    Stat fixed;
    fixed.StatBaseValue(4);
    StatLinkerBasic fromFixed(fixed, 1);

    int raised = 0;
    // The returned connection must be kept in a variable: the subscription ends when the
    // connection is destroyed.
    auto watch = attack.SubscribeOnValueChange([&](Stat&) { ++raised; });
    ASSERT_TRUE(attack.AddLinker(halfStrength));
    ASSERT_TRUE(attack.AddLinker(fromFixed));
    EXPECT_FLOAT_EQ(attack.StatValue(), 10);  // adding does not recompute
    // halfStrength gives 7 x 0.5 = 3.5, cut to 3, and fromFixed gives 4, so the linked sum is 7
    // and the value 10 + 7 = 17. This is the first of the two change events counted below.
    attack.UpdateLinkers();
    EXPECT_FLOAT_EQ(attack.StatLinkerValue(), 7);
    EXPECT_FLOAT_EQ(attack.StatValue(), 17);

    // A change of the linked stat reaches the attribute through the linker.
    StatModBaseAdd plus13(13);
    // AddModifier alone changes nothing; UpdateModifiers lifts strength to 20. Half of that is 10,
    // plus 4 from the fixed stat, so attack becomes 10 + 14 = 24 without a call on attack itself.
    strength.AddModifier(plus13);
    strength.UpdateModifiers();
    EXPECT_FLOAT_EQ(attack.StatValue(), 24);
    EXPECT_EQ(raised, 2);

    // Percentages of the attribute apply to base, level and linked values together.
    StatModBasePercent tenPercent(0.1f);
    attack.AddModifier(tenPercent);
    // The base value of an attribute reads as its own base plus level plus linked values: 10 + 6 +
    // 14 = 30. Ten percent of that adds 3, giving 33.
    attack.ScaleStat(6);
    attack.UpdateModifiers();
    EXPECT_FLOAT_EQ(attack.StatBaseValue(), 30);
    EXPECT_FLOAT_EQ(attack.StatValue(), 33);

    attack.RemoveLinker(halfStrength);
    attack.UpdateLinkers();
    EXPECT_FLOAT_EQ(attack.StatLinkerValue(), 4);
    // This recomputes strength to 107, half of which would be 53; the linked value stays at 4
    // because removal also ended the subscription.
    plus13.Value(100);
    EXPECT_FLOAT_EQ(attack.StatLinkerValue(), 4);  // no longer listened to
}

TEST(Attribute, ScaleStatSetsTheLevelValueAndAnnounces) {
    Attribute attribute;
    attribute.StatBaseValue(5);
    int raised = 0;
    auto watch = attribute.SubscribeOnValueChange([&](Stat&) { ++raised; });
    attribute.ScaleStat(3);
    // The second call replaces the level value instead of adding to it: 5 + 2 = 7, not 5 + 3 + 2 =
    // 10. Each call raises its own event with no separate update.
    attribute.ScaleStat(2);
    EXPECT_FLOAT_EQ(attribute.StatValue(), 7);
    EXPECT_EQ(raised, 2);
}

TEST(Attribute, LinkerThatClosesACycleIsRefused) {
    vel::ScopedLogCapture capture;
    Attribute a, b, c, d;
    a.statName = "A";
    // Building a linker ties it only to the stat it reads. The direction of a dependency is set by
    // AddLinker, which is where a loop can be detected.
    StatLinkerBasic onA(a, 1), onB(b, 1), onC(c, 1), onD(d, 1);

    EXPECT_FALSE(a.AddLinker(onA));  // itself
    ASSERT_TRUE(b.AddLinker(onA));   // b reads a
    ASSERT_TRUE(c.AddLinker(onB));   // c reads b
    EXPECT_FALSE(a.AddLinker(onC));  // a would read c, which reads a
    ASSERT_TRUE(d.AddLinker(onB));   // a diamond is not a cycle
    ASSERT_TRUE(d.AddLinker(onC));
    // Exactly the two refused calls log an error; the accepted diamond adds none.
    EXPECT_EQ(capture.Count(vel::LogLevel::Error, "Stat linker refused"), 2u);
    EXPECT_TRUE(capture.Contains("linking \"A\""));

    // The refused linker is not listened to: updating a still terminates.
    a.StatBaseValue(3);
    // The change runs down the chain with no call on b, c or d: b and c each become 3, and d,
    // which reads both, becomes 3 + 3 = 6.
    a.UpdateModifiers();
    EXPECT_FLOAT_EQ(a.StatValue(), 3);
    EXPECT_FLOAT_EQ(d.StatValue(), 6);
}

TEST(Attribute, LinkerSubscriptionsEndWithWhicheverSideGoesFirst) {
    Attribute source;
    source.StatBaseValue(10);
    int raised = 0;
    {
        StatLinkerBasic linker(source, 1);
        {
            Attribute target;
            ASSERT_TRUE(target.AddLinker(linker));
            auto watch = target.SubscribeOnValueChange([&](Stat&) { ++raised; });
            // Announces the source even though its base has not changed since it was set, which
            // makes the target pull in its linked value of 10.
            source.UpdateModifiers();
            EXPECT_FLOAT_EQ(target.StatValue(), 10);
        }
        source.UpdateModifiers();  // the target is gone
        EXPECT_EQ(raised, 1);
    }
    // The reverse order: this target outlives the linker it was given, so the linker's destruction
    // has to take it out of the target's list.
    Attribute target;
    {
        StatLinkerBasic shortLived(source, 1);
        ASSERT_TRUE(target.AddLinker(shortLived));
        target.UpdateLinkers();
        EXPECT_FLOAT_EQ(target.StatValue(), 10);
    }
    source.UpdateModifiers();  // the linker is gone: nothing reaches the target
    target.UpdateLinkers();
    // This target has no base of its own, so without the linker its value falls from 10 to 0.
    EXPECT_FLOAT_EQ(target.StatValue(), 0);
    EXPECT_TRUE(target.LinkedStats().empty());
}
