/*
 * Checks how text becomes an Item, how the amount types behave at their limits, and how an
 * inventory sort progresses. The first two tests work on plain values; the sort test has an engine
 * to tick, because a sort is still running when SortAll returns.
 */
#include <gtest/gtest.h>

#include "resources/Inventory.h"
#include "resources/Item.h"
#include "resources/ItemDistinc.h"
#include "resources/ItemResources.h"
#include "resources/ItemStack.h"
#include "support/EngineFixture.h"

namespace {

TEST(ItemText, LenientAndStrict) {
    // lenient is what Item(text) must give; strictOk tells whether ParseStrict gives the same or
    // throws. An amount that is missing, not a number or too large reads as 0, and a fourth part
    // is dropped, so "Resources:Gold:5:9" gives 5.
    struct Case {
        const char* text;
        Item lenient;
        bool strictOk;
    } cases[] = {
        {"Resources:Gold:50", {TypeResources::Resources, 0, 50}, true},
        {"1:0:50", {TypeResources::Resources, 0, 50}, true},
        {"Resources:Gold", {TypeResources::Resources, 0, 0}, false},
        {"Resources:Gem:lots", {TypeResources::Resources, 1, 0}, false},
        {"Resources:Gold:99999999999", {TypeResources::Resources, 0, 0}, false},
        {"Artifact:7:2", {TypeResources::Artifact, 7, 2}, true},
        {"Fragment:3:-4", {TypeResources::Fragment, 3, -4}, true},
        {"Resources:Gold:5:9", {TypeResources::Resources, 0, 5}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Item(c.text), c.lenient) << c.text;
        if (c.strictOk)
            EXPECT_EQ(Item::ParseStrict(c.text), c.lenient) << c.text;
        else
            EXPECT_THROW(Item::ParseStrict(c.text), ItemTextError) << c.text;
    }
    // Without a usable type and id even the lenient constructor throws. "Artifact:Gold:2" fails
    // although "Resources:Gold" is accepted.
    for (const char* bad : {"Artifact:Gold:2", "Coins:0:5", "9:0:5", "", "Resources", ":0:5", "Resources::5"})
        EXPECT_THROW(Item{bad}, ItemTextError) << bad;
    EXPECT_EQ(Item(), Item(TypeResources::None, -1, 0));
}

TEST(InventoryItems, AmountsAndTheirLimits) {
    ItemResources coins(0, 30, TypeResources::Resources);
    // 30 - 50 stops at 0 instead of -20, so adding 20 next gives 20, not 0.
    coins.Sub(50);
    EXPECT_EQ(coins.Value(), 0);
    coins.Add(20);
    EXPECT_EQ(coins.Value(), 20);
    coins.Add(INT64_MAX);
    EXPECT_EQ(coins.Value(), INT64_MAX) << "saturates";
    // INT64_MIN has no positive counterpart in 64 bits, so negating it and adding would overflow.
    coins.Sub(INT64_MIN);
    EXPECT_EQ(coins.Value(), INT64_MAX);
    coins.Sub(INT64_MAX);
    EXPECT_EQ(coins.Value(), 0);

    ItemStack stack(4, 3, TypeResources::Artifact);
    stack.Sub(5);
    EXPECT_EQ(stack.Value(), -2) << "no floor";
    EXPECT_TRUE(stack.IsCanStack());

    ItemDistinc unique;
    EXPECT_FALSE(unique.IsCanStack());
    EXPECT_THROW(unique.Add(1), NotImplementedError);
    EXPECT_THROW(unique.Sub(1), NotImplementedError);
}

class InventorySort : public vel::test::EngineTest {};

TEST_F(InventorySort, SortAllRunsOneFrameAndKeepsTheOrder) {
    Inventory inventory;
    inventory.resources = {ItemResources(2, 5, TypeResources::Resources), ItemResources(0, 9, TypeResources::Resources)};
    EXPECT_TRUE(inventory.IsEmptyArtifact());
    inventory.SortAll();
    EXPECT_TRUE(inventory.IsSorting());
    inventory.SortAll();  // the running one ends, a new one starts
    EXPECT_TRUE(inventory.IsSorting());
    engine().Tick();
    engine().Tick();
    EXPECT_FALSE(inventory.IsSorting());
    // Id 2 still comes before id 0, so the sort left this list as it was.
    EXPECT_EQ(inventory.resources[0].idItem, 2);
    EXPECT_EQ(inventory.resources[1].idItem, 0);
}

}  // namespace
