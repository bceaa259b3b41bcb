/*
 * Covers the small game helpers: shortening numbers for display, formatting text with numbered
 * placeholders, reading item lists, the network clock and random ranges. The first three compare
 * fixed inputs with expected results, while the clock test runs the engine to let time pass. The
 * random test seeds the generator before it draws.
 */
#include <gtest/gtest.h>

#include "frame/RandNumber.h"
#include "frame/UtilityGame.h"
#include "support/EngineFixture.h"

namespace {

class Utility : public vel::test::EngineTest {};

TEST_F(Utility, ConvertKMT) {
    // Suffixes start at 10,000, and one decimal is cut off, not rounded: 999999 / 1000 is 999.999
    // and shows as 999.9K; 10050 gives 10.05, whose first decimal is zero, hence 10K. The negative
    // number gets no suffix.
    struct Case {
        float num;
        const char* text;
    } cases[] = {
        {0, "0"},           {950, "950"},        {12.5f, "12.5"},     {9999, "9999"},
        {10000, "10K"},     {10050, "10K"},      {12345, "12.3K"},    {999999, "999.9K"},
        {1000000, "1M"},    {2500000, "2.5M"},   {999000000.0f, "999M"}, {1e9f, "1B"},
        {4.25e11f, "425B"}, {1e12f, "1T"},       {4.2e12f, "4.2T"},   {-20000, "-20000"},
    };
    for (const Case& c : cases) EXPECT_EQ(UtilityGame::ConvertKMT(c.num), c.text) << c.num;
}

TEST_F(Utility, FormatNeverFails) {
    using A = std::vector<UtilityGame::FormatArg>;
    // One fault anywhere replaces the whole text with the error string. 2.25 is exact in binary, a
    // true tie, and F1 gives 2.2, so this tie does not go up.
    struct Case {
        const char* format;
        A args;
        const char* text;
    } cases[] = {
        {"{0} {1}", {std::string("one")}, "Error Content!"},
        {"{0} {1}", {std::string("a"), std::int64_t{2}}, "a 2"},
        {"{1}{0}{1}", {std::string("x"), std::string("y")}, "yxy"},
        {"{{0}} is {0}", {std::int64_t{5}}, "{0} is 5"},
        {"[{0,4}|{0,-4}]", {std::string("ab")}, "[  ab|ab  ]"},
        {"{0:D3} {0:00} {1:F1} {2:N0}", {std::int64_t{7}, 2.25, 1234567.0}, "007 07 2.2 1,234,567"},
        {"100%s %d", {}, "100%s %d"},
        {"{0", {std::int64_t{1}}, "Error Content!"},
        {"}", {}, "Error Content!"},
        {"{x}", {std::int64_t{1}}, "Error Content!"},
        {"{0:Q}", {std::int64_t{1}}, "Error Content!"},
        {"", {}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UtilityGame::Format(c.format, c.args), c.text) << c.format;
    EXPECT_EQ(UtilityGame::Format("{0} coins for {1}", 50, "Lina"), "50 coins for Lina");
}

TEST_F(Utility, ItemsFromString) {
    auto items = UtilityGame::GetItemsFromString("Resources:Gold:50~Resources:Gem:5");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], Item(TypeResources::Resources, 0, 50));
    EXPECT_EQ(items[1], Item(TypeResources::Resources, 1, 5));
    EXPECT_EQ(UtilityGame::GetItemsFromString("Artifact:7:2"), std::vector<Item>{Item(TypeResources::Artifact, 7, 2)});
    // One bad entry spoils the whole list, even after a good one.
    EXPECT_THROW(UtilityGame::GetItemsFromString("Resources:Gold:1~Coins:0:1"), ItemTextError);
}

TEST_F(Utility, NetworkClockRunsOnRealTimeFromTheLastFetch) {
    DateTime fetched(2024, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    // Gives the running time a head start: a clock that ignored the moment of the fetch would be
    // 12 s ahead instead of 10.
    engine().RunSeconds(2.0);
    UtilityGame::set_CurrentTimeServerTimeZoneZero(fetched);
    UtilityGame::timeGetServerTimeSinceLevelLoad() = vel::Time::realtimeSinceStartup();
    engine().RunSeconds(10.0);
    TimeSpan ahead = UtilityGame::CurrentTimeServerNowTimeZoneZero() - fetched;
    EXPECT_NEAR(std::chrono::duration<double>(ahead).count(), 10.0, 0.05);
}

TEST_F(Utility, RandNumberRanges) {
    RandNumber::Seed(7);
    // The integer form excludes its upper bound, and an empty or reversed range gives the first
    // argument.
    EXPECT_EQ(RandNumber::Random(5, 5), 5);
    EXPECT_EQ(RandNumber::Random(5, 2), 5);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = RandNumber::Random(1001, 1010);
        ASSERT_GE(v, 1001);
        ASSERT_LE(v, 1009);
        sawLow |= v == 1001;
        // 2000 draws over nine values make a missed end practically impossible.
        sawHigh |= v == 1009;
        float f = RandNumber::Random(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

}  // namespace
