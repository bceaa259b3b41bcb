/*
 * Checks how a StatModifiable computes its value from a base and a list of modifiers. Changes to
 * the list wait for UpdateModifiers, whereas a change to a modifier's own value recomputes each
 * stat holding it at once. The modifiers belong to the caller and the stat only listens to them,
 * so either side may be destroyed first. The table of cases fixes the order of the four kinds, the
 * stacking rule and the limits of the result.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stats/StatModBaseAdd.h"
#include "stats/StatModBasePercent.h"
#include "stats/StatModTotalAdd.h"
#include "stats/StatModTotalPercent.h"
#include "stats/StatModifiable.h"

namespace {

enum class Kind { BasePercent, BaseAdd, TotalPercent, TotalAdd };

struct ModDef {
    Kind kind;
    float value;
    // Stacking modifiers of one kind are summed; of the non-stacking ones only the largest
    // competes with that sum.
    bool stacks = true;
};

std::unique_ptr<StatModifier> Make(const ModDef& def) {
    switch (def.kind) {
        case Kind::BasePercent: return std::make_unique<StatModBasePercent>(def.value, def.stacks);
        case Kind::BaseAdd: return std::make_unique<StatModBaseAdd>(def.value, def.stacks);
        case Kind::TotalPercent: return std::make_unique<StatModTotalPercent>(def.value, def.stacks);
        case Kind::TotalAdd: return std::make_unique<StatModTotalAdd>(def.value, def.stacks);
    }
    // Reached only for a value outside the enum; each named kind returns from the switch.
    return nullptr;
}

// Counts recomputations, and keeps counting through a pointer that outlives the stat.
struct CountingStat : StatModifiable {
    // Refers to a counter owned by the test, which can still be read after the stat is destroyed.
    explicit CountingStat(int& calls) : calls(calls) {}
    void UpdateModifiers() override {
        ++calls;
        StatModifiable::UpdateModifiers();
    }
    int& calls;
};

}  // namespace

TEST(StatModifiable, ModifierKindsApplyInOrderWithTheStackingRule) {
    struct Case {
        std::string name;
        float base;
        std::vector<ModDef> mods;
        float expected;
    };
    // Base percent works on the base alone, base add follows, then total percent on the sum so
    // far, then total add. For all four kinds: 100 + 30 + 5 = 135, and half of that more is 202.5.
    // Within a kind the larger of the stacked sum and the best non-stacking value counts: 4 + 4 =
    // 8 beats 7, but 2 loses to it. A lone non-stacking -5 loses to the empty sum of 0, while a
    // stacking -5 applies. The result is held between 0 and the largest float.
    const std::vector<Case> cases = {
        {"no modifiers", 10, {}, 10},
        {"no modifiers, negative base clamps", -5, {}, 0},
        {"all four kinds", 100,
         {{Kind::BasePercent, 0.1f}, {Kind::BasePercent, 0.2f}, {Kind::BaseAdd, 5}, {Kind::TotalPercent, 0.5f, false}},
         202.5f},
        {"list order does not matter", 100, {{Kind::TotalAdd, 10}, {Kind::TotalPercent, 0.5f}, {Kind::BaseAdd, 20}}, 190},
        {"base percent sees only the base", 100, {{Kind::BaseAdd, 20}, {Kind::BasePercent, 0.5f}}, 170},
        {"stacking -5", 10, {{Kind::BaseAdd, -5}}, 5},
        {"non-stacking -5 loses to the empty sum", 10, {{Kind::BaseAdd, -5, false}}, 10},
        {"largest non-stacking counts", 10, {{Kind::BaseAdd, 3, false}, {Kind::BaseAdd, 7, false}}, 17},
        {"non-stacking 7 beats stacked 2", 10,
         {{Kind::BaseAdd, 3, false}, {Kind::BaseAdd, 7, false}, {Kind::BaseAdd, 2}}, 17},
        {"stacked 4+4 beats non-stacking 7", 10, {{Kind::BaseAdd, 4}, {Kind::BaseAdd, 4}, {Kind::BaseAdd, 7, false}}, 18},
        {"stacked sum below the placeholder applies", 20000, {{Kind::BaseAdd, -10000}}, 10000},
        {"never below zero", 10, {{Kind::TotalAdd, -50}}, 0},
        {"never infinite", 3e38f, {{Kind::TotalPercent, 10}}, std::numeric_limits<float>::max()},
    };
    for (const Case& c : cases) {
        StatModifiable stat;
        stat.StatBaseValue(c.base);
        // Keeps the modifiers alive until the value has been read, since a destroyed one stops
        // counting. They are held by pointer so that growth of the vector does not move a modifier
        // the stat already listens to.
        std::vector<std::unique_ptr<StatModifier>> mods;
        for (const ModDef& def : c.mods) {
            mods.push_back(Make(def));
            stat.AddModifier(*mods.back());
        }
        stat.UpdateModifiers();
        EXPECT_FLOAT_EQ(stat.StatValue(), c.expected) << c.name;
    }
}

TEST(StatModifiable, AddRemoveAndClearWaitForAnUpdate) {
    StatModifiable stat;
    stat.StatBaseValue(10);
    StatModBaseAdd plus5(5), plus1(1);
    stat.AddModifier(plus5);
    stat.AddModifier(plus1);
    // The same modifier may be added twice and then counts twice: 10 + 5 + 1 + 5 = 21. Removing it
    // once leaves the other entry, so the next update gives 16.
    stat.AddModifier(plus5);
    EXPECT_FLOAT_EQ(stat.StatValue(), 10);
    stat.UpdateModifiers();
    EXPECT_FLOAT_EQ(stat.StatValue(), 21);
    stat.RemoveModifier(plus5);  // first occurrence only
    EXPECT_FLOAT_EQ(stat.StatValue(), 21);
    stat.UpdateModifiers();
    EXPECT_FLOAT_EQ(stat.StatValue(), 16);
    stat.ClearModifiers();
    // With a subscription still in place this would recompute the stat at once; the 16 stays until
    // the explicit update drops it to 10.
    plus5.Value(50);  // no longer listened to
    EXPECT_FLOAT_EQ(stat.StatValue(), 16);
    stat.UpdateModifiers();
    EXPECT_FLOAT_EQ(stat.StatValue(), 10);
}

TEST(StatModifiable, ModifierValueChangeRecomputesEveryStatItWasAddedTo) {
    StatModifiable a, b;
    a.StatBaseValue(10);
    b.StatBaseValue(100);
    StatModTotalAdd shared(1);
    a.AddModifier(shared);
    b.AddModifier(shared);
    int raisedA = 0, raisedB = 0;
    auto ca = a.SubscribeOnValueChange([&](Stat& sender) { EXPECT_EQ(&sender, &a); ++raisedA; });
    auto cb = b.SubscribeOnValueChange([&](Stat&) { ++raisedB; });

    // Reaches both stats without an UpdateModifiers call: 10 + 8 = 18 and 100 + 8 = 108.
    shared.Value(8);
    EXPECT_FLOAT_EQ(a.StatValue(), 18);
    EXPECT_FLOAT_EQ(b.StatValue(), 108);
    // Setting the value it already has raises nothing, so both counters stay at 1.
    shared.Value(8);
    EXPECT_EQ(raisedA, 1);
    EXPECT_EQ(raisedB, 1);
}

TEST(StatModifiable, SubscriptionsEndWithWhicheverSideGoesFirst) {
    int calls = 0;
    StatModBaseAdd mod(5);
    {
        CountingStat stat(calls);
        stat.AddModifier(mod);
        mod.Value(6);
        // The one call comes from the new value; adding the modifier did not recompute.
        EXPECT_EQ(calls, 1);
    }
    mod.Value(7);  // the stat is gone: nothing may reach it
    EXPECT_EQ(calls, 1);

    // Now the stat outlives the modifier. The modifier's destruction alone does not recompute the
    // stat, but the next update no longer includes it.
    StatModifiable stat;
    stat.StatBaseValue(10);
    {
        StatModBaseAdd shortLived(5);
        stat.AddModifier(shortLived);
        stat.UpdateModifiers();
        EXPECT_FLOAT_EQ(stat.StatValue(), 15);
    }
    stat.UpdateModifiers();  // a destroyed modifier stops counting
    EXPECT_FLOAT_EQ(stat.StatValue(), 10);
}
