/*
 * Checks a StatCollection as the front door to a character's stats: a request names a stat type,
 * and the collection passes it to the held stat if that stat supports it. A missing stat or one of
 * too plain a kind leads to a logged warning and no change, while creating a stat under a taken
 * type throws. HeroStats supplies one stat of each kind, so that both outcomes can be reached. Its
 * setup runs on first use, not in the constructor, and only once.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "stats/StatCollection.h"
#include "stats/StatModBaseAdd.h"
#include "stats/Vital.h"

namespace {

// A character's stats as a subclass would set them up.
struct HeroStats : StatCollection {
    // Counts setup runs, so that a test can show that many requests still configure only once.
    int configured = 0;

protected:
    // Must run only once per collection: CreateStat throws for a type that is already held, so a
    // second run would fail on Health.
    void ConfigureStats() override {
        ++configured;
        // The three kinds accept different requests: a Vital is also an Attribute, and both take
        // modifiers and scaling.
        CreateStat<Vital>(StatType::Health).StatBaseValue(100);
        CreateStat<Attribute>(StatType::Attack).StatBaseValue(10);
        CreateStat<Stat>(StatType::CritChance).StatBaseValue(5);  // plain: no modifiers, no scaling
    }
};

}  // namespace

TEST(StatCollection, RefusedRequestsLogTheirLineOnce) {
    StatModBaseAdd mod(1);
    struct Case {
        std::string expected;
        std::function<void(StatCollection&)> request;
    };
    // Each request is refused for one of two reasons: Shield is not held at all, or CritChance is
    // held but is a plain Stat. The texts are compared in full, so a change of wording in the
    // collection has to be repeated here.
    const std::vector<Case> cases = {
        {"[Stats] Trying to add Stat Modifier to \"Shield\", but Stats does not contain that stat",
         [&](StatCollection& s) { s.AddStatModifier(StatType::Shield, mod, true); }},
        {"[Stats] Trying to add Stat Modifier to non modifiable stat \"CritChance\"",
         [&](StatCollection& s) { s.AddStatModifier(StatType::CritChance, mod); }},
        {"[Stats] Trying to remove Stat Modifier from \"Shield\", but StatCollection does not contain that stat",
         [&](StatCollection& s) { s.RemoveStatModifier(StatType::Shield, mod); }},
        {"[Stats] Trying to remove Stat Modifier from non modifiable stat \"CritChance\"",
         [&](StatCollection& s) { s.RemoveStatModifier(StatType::CritChance, mod, true); }},
        {"[Stats] Trying to clear Stat Modifiers from \"Shield\", but StatCollection does not contain that stat",
         [&](StatCollection& s) { s.ClearStatModifier(StatType::Shield); }},
        {"[Stats] Trying to clear Stat Modifiers from non modifiable stat \"CritChance\"",
         [&](StatCollection& s) { s.ClearStatModifier(StatType::CritChance, true); }},
        {"[Stats] Trying to Update Stat Modifiers for \"Shield\", but StatCollection does not contain that stat",
         [&](StatCollection& s) { s.UpdateStatModifer(StatType::Shield); }},
        {"[Stats] Trying to Update Stat Modifiers for a non modifiable stat \"CritChance\"",
         [&](StatCollection& s) { s.UpdateStatModifer(StatType::CritChance); }},
        {"[Stats] Trying to Scale Stat for \"Shield\", but StatCollection does not contain that stat",
         [&](StatCollection& s) { s.ScaleStat(StatType::Shield, 3); }},
        {"[Stats] Trying to Scale Stat with a non scalable stat \"CritChance\"",
         [&](StatCollection& s) { s.ScaleStat(StatType::CritChance, 3); }},
        // Walking every held type reaches the plain stat too.
        {"[Stats] Trying to clear Stat Modifiers from non modifiable stat \"CritChance\"",
         [&](StatCollection& s) { s.ClearStatModifiers(true); }},
        {"[Stats] Trying to Update Stat Modifiers for a non modifiable stat \"CritChance\"",
         [&](StatCollection& s) { s.UpdateStatModifiers(); }},
        {"[Stats] Trying to Scale Stat with a non scalable stat \"CritChance\"",
         [&](StatCollection& s) { s.ScaleStatCollection(2); }},
    };
    for (const Case& c : cases) {
        // A new collection for each case, so that no request sees the effects of an earlier one.
        HeroStats stats;
        stats.ContainStat(StatType::Health);  // configure before capturing
        vel::ScopedLogCapture capture;
        c.request(stats);
        auto lines = capture.Lines();
        // In the cases that walk the whole collection, Health and Attack must pass silently; only
        // CritChance produces a line.
        ASSERT_EQ(lines.size(), 1u) << c.expected;
        EXPECT_EQ(lines[0].level, vel::LogLevel::Warning);
        EXPECT_EQ(lines[0].text, c.expected);
        EXPECT_FLOAT_EQ(stats.GetStat(StatType::CritChance)->StatValue(), 5);
        // A refused request must not create the missing stat as a side effect.
        EXPECT_FALSE(stats.ContainStat(StatType::Shield));
    }
}

TEST(StatCollection, RoutesRequestsToTheHeldStats) {
    HeroStats stats;
    // One modifier serves two stats here; each takes it into account at its own update.
    StatModBaseAdd plus5(5);
    stats.AddStatModifier(StatType::Attack, plus5);
    EXPECT_FLOAT_EQ(stats.GetStat(StatType::Attack)->StatValue(), 10);  // not updated yet
    // The last argument asks for an immediate update, so Health is 105 at once, while Attack keeps
    // 10 until it is updated by name.
    stats.AddStatModifier(StatType::Health, plus5, true);
    EXPECT_FLOAT_EQ(stats.GetStat(StatType::Health)->StatValue(), 105);
    stats.UpdateStatModifer(StatType::Attack);
    EXPECT_FLOAT_EQ(stats.GetStat(StatType::Attack)->StatValue(), 15);

    // Started after the first requests, so the count of zero lines below covers the scaling,
    // removal and clearing that follow.
    vel::ScopedLogCapture capture;
    // Scaling needs no separate update: 10 base + 4 level + 5 from the modifier = 19. Removing the
    // modifier with an update then leaves 10 + 4 = 14.
    stats.ScaleStat(StatType::Attack, 4);
    EXPECT_FLOAT_EQ(stats.GetStat(StatType::Attack)->StatValue(), 19);
    stats.RemoveStatModifier(StatType::Attack, plus5, true);
    EXPECT_FLOAT_EQ(stats.GetStat(StatType::Attack)->StatValue(), 14);
    stats.ClearStatModifier(StatType::Health, true);
    EXPECT_FLOAT_EQ(stats.GetStat(StatType::Health)->StatValue(), 100);
    EXPECT_EQ(capture.Lines().size(), 0u);
    EXPECT_EQ(stats.configured, 1);
}

TEST(StatCollection, CreatesAndFindsStatsByKind) {
    HeroStats stats;
    EXPECT_NE(stats.GetStat<Vital>(StatType::Health), nullptr);
    EXPECT_NE(stats.GetStat<Attribute>(StatType::Health), nullptr);  // a vital is an attribute
    // A typed lookup gives null when the held stat is not of the requested kind, just as it does
    // when nothing is held.
    EXPECT_EQ(stats.GetStat<Vital>(StatType::Attack), nullptr);
    EXPECT_EQ(stats.GetStat(StatType::Shield), nullptr);

    Attribute& shield = stats.CreateOrGetStat<Attribute>(StatType::Shield);
    // The addresses are compared because the second call must return the same stat, not an equal
    // new one.
    EXPECT_EQ(&stats.CreateOrGetStat<Attribute>(StatType::Shield), &shield);
    EXPECT_THROW(stats.CreateStat<Attribute>(StatType::Shield), std::invalid_argument);
    // Attack is held as a plain Attribute, so it can neither be returned as a Vital nor be
    // replaced by one: other code may still refer to it.
    EXPECT_THROW(stats.CreateOrGetStat<Vital>(StatType::Attack), std::invalid_argument);
    EXPECT_EQ(stats.GetStat<Attribute>(StatType::Attack)->StatBaseValue(), 10);  // the held stat is kept

    try {
        stats.CreateStat<Stat>(StatType::Health);
    } catch (const std::invalid_argument& e) {
        // The message quotes the stat's name, which tells the caller which type was already taken.
        EXPECT_NE(std::string(e.what()).find("\"Health\""), std::string::npos) << e.what();
    }
}
