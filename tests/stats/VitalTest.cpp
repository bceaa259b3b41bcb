#include <gtest/gtest.h>

#include "stats/StatModTotalAdd.h"
#include "stats/Vital.h"

TEST(Vital, CurrentValueIsCorrectedIntoRangeWhenRead) {
    Vital health;
    health.StatBaseValue(50);
    int raised = 0;
    auto watch = health.SubscribeOnCurrentValueChange([&](Stat& sender) {
        EXPECT_EQ(&sender, &health);
        ++raised;
    });

    health.SetCurrentValueToMax();
    EXPECT_FLOAT_EQ(health.StatCurrentValue(), 50);
    EXPECT_EQ(raised, 1);

    StatModTotalAdd wound(-20);
    health.AddModifier(wound);
    health.UpdateModifiers();
    EXPECT_FLOAT_EQ(health.StatCurrentValue(), 30);
    wound.Value(0);  // the value is back at 50, the corrected current value stays
    EXPECT_FLOAT_EQ(health.StatCurrentValue(), 30);
    EXPECT_EQ(raised, 1);  // the correction itself is silent

    health.StatCurrentValue(-5);
    EXPECT_FLOAT_EQ(health.StatCurrentValue(), 0);
    health.StatCurrentValue(0);  // same as stored: no event
    EXPECT_EQ(raised, 2);
}
