/*
 * Checks that masked integers can be visited as plain whole-number fields: the collector keeps a
 * handle for each, and the test reads and writes the struct through these handles.
 */
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "platform/prefs/MaskedIntField.h"

namespace vel {
namespace {

struct Wallet {
    MaskedInt32 coins = 120;
    // Too large for 32 bits, so a field cut to that width would show.
    MaskedInt64 total = 9000000000LL;
    int level = 4;
    void Fields(FieldVisitor& f) { f("coins", coins)("total", total)("level", level); }
};

/// Keeps every whole-number field by name; anything else is a failure.
class IntCollector : public FieldVisitor {
public:
    void Visit(std::string_view name, FieldRef ref) override {
        auto* number = std::get_if<field::Int>(&ref);
        ASSERT_NE(number, nullptr) << name << " is not a whole number";
        // The handle is copied into the map, yet set on the copy still changes the wallet, so the
        // wallet must outlive the collector's use.
        fields.emplace(std::string(name), *number);
    }
    std::map<std::string, field::Int> fields;
};

TEST(MaskedIntField, MaskedMembersReadAndWriteAsPlainWholeNumbers) {
    Wallet wallet;
    IntCollector collector;
    wallet.Fields(collector);
    ASSERT_EQ(collector.fields.size(), 3u);

    field::Int& coins = collector.fields.at("coins");
    EXPECT_EQ(coins.get(), 120);
    EXPECT_EQ(coins.min, INT32_MIN);
    EXPECT_EQ(coins.max, INT32_MAX);
    coins.set(-35);
    EXPECT_EQ(wallet.coins.Get(), -35);

    field::Int& total = collector.fields.at("total");
    EXPECT_EQ(total.get(), 9000000000LL);
    EXPECT_EQ(total.max, INT64_MAX);
    total.set(INT64_MIN);
    EXPECT_EQ(wallet.total.Get(), INT64_MIN);
    EXPECT_FALSE(total.isUnsigned);
}

}  // namespace
}  // namespace vel
