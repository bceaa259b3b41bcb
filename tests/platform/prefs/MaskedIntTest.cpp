/*
 * Checks that a MaskedInt computes like a plain integer while its memory does not show the value.
 * The first test runs the operators and the limits of the type; the second copies the raw bytes of
 * masked objects and searches and compares them. Those byte checks are what tell a real mask from
 * a wrapper that merely stores the number.
 */
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/prefs/MaskedInt.h"

using namespace vel;

namespace {

template <class M>
std::vector<unsigned char> RawBytes(const M& masked) {
    std::vector<unsigned char> bytes(sizeof masked);
    // Copying the bytes out is the well-defined way to look at an object's representation.
    std::memcpy(bytes.data(), &masked, sizeof masked);
    return bytes;
}

// True when the plain value's bytes appear anywhere in the object's memory.
template <class T>
bool HoldsInTheClear(const MaskedInt<T>& masked, T value) {
    auto raw = RawBytes(masked);
    // Tries each byte offset, not just aligned ones; the bound keeps the comparison within the
    // copied bytes.
    for (std::size_t i = 0; i + sizeof value <= raw.size(); ++i)
        if (std::memcmp(raw.data() + i, &value, sizeof value) == 0) return true;
    return false;
}

}  // namespace

TEST(MaskedInt, ReadsAndWritesAsAnOrdinaryInteger) {
    MaskedInt64 value = 10;
    value += 5;
    EXPECT_EQ(value, 15);
    value -= 20;
    EXPECT_EQ(value.Get(), -5);
    value *= -3;
    EXPECT_EQ(value, 15);
    // Integer division drops the remainder, so 15 / 4 gives 3.
    value /= 4;
    EXPECT_EQ(value, 3);
    value %= 2;
    EXPECT_EQ(value, 1);
    EXPECT_EQ(value++, 1);
    EXPECT_EQ(++value, 3);
    EXPECT_EQ(--value, 2);
    std::int64_t plain = value + 40;  // converts like an integer
    EXPECT_EQ(plain, 42);
    value.Set(std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(value.Get(), std::numeric_limits<std::int64_t>::max());
    value = std::numeric_limits<std::int64_t>::min();
    EXPECT_LT(value, 0);

    MaskedInt32 a = 7, b = 9;
    EXPECT_TRUE(a < b && b > a && a != b && a <= 7 && a >= 7);
    MaskedInt32 copy = a;
    EXPECT_EQ(copy, a);
    copy = b;
    EXPECT_EQ(copy, 9);
    EXPECT_EQ(MaskedInt32{}.Get(), 0);
    // The set orders its elements through the masked type's comparison, so 7 comes first although
    // 9 was inserted first.
    std::set<MaskedInt32> ordered{b, a};
    EXPECT_EQ(*ordered.begin(), 7);
}

TEST(MaskedInt, NeverHoldsThePlainValueAndIsMaskedAgainOnEveryWrite) {
    MaskedInt32 coins = 0x1234567;
    MaskedInt64 gems = 0x123456789ALL;
    std::set<std::vector<unsigned char>> seen;
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(HoldsInTheClear(coins, 0x1234567));
        EXPECT_FALSE(HoldsInTheClear(gems, std::int64_t{0x123456789A}));
        seen.insert(RawBytes(coins));
        // Writes the value it already has, so any change in the bytes can come only from a new
        // mask.
        coins = 0x1234567;
        gems += 0;
        EXPECT_EQ(gems, 0x123456789ALL);
    }
    // The first image comes from construction and the other fifteen from rewrites, and no two may
    // be equal.
    EXPECT_EQ(seen.size(), 16u);
    MaskedInt32 copy = coins;
    EXPECT_NE(RawBytes(copy), RawBytes(coins)) << "a copy has a mask of its own";
}
