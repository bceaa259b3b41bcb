/*
 * Drives BaseLevel through a small subclass whose experience curve each test can replace.
 * Experience fills a bar; a full bar moves the level up and carries the rest over, a negative bar
 * moves it down and borrows the requirement of the level below. EventLog writes the resulting
 * events as short text lines, so that their order can be compared as well as the end state.
 * Further tests cover when the curve is asked, what happens at the lowest and highest level, and
 * sums too large for 32 bits.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stats/BaseLevel.h"

namespace {

// A requirement curve that remembers which levels it was asked about.
struct TestLevel : BaseLevel {
    // Flat by default: each level costs 100, which keeps the sums in the table easy to follow.
    std::function<std::int32_t(std::int32_t)> curve = [](std::int32_t) { return 100; };
    // Mutable because the curve is asked through a const method.
    mutable std::vector<std::int32_t> asked;

    std::int32_t GetExpRequiredForLevel(std::int32_t level) const override {
        asked.push_back(level);
        return curve(level);
    }
};

// Records every event in the order it was raised.
struct EventLog {
    // The handlers capture this, so the log must stay at one address while it is subscribed: don't
    // copy or move it.
    explicit EventLog(BaseLevel& level) {
        auto record = [this](const char* name) {
            // The inner handler copies the name pointer, since it runs long after record has
            // returned; the string literals passed in live for the whole program. A line reads as
            // name, new level, old level.
            return [this, name](BaseLevel&, const LevelChangeEventArgs& e) {
                lines.push_back(std::string(name) + " " + std::to_string(e.NewLevel) + " " + std::to_string(e.OldLevel));
            };
        };
        connections.push_back(level.OnEntityExpGain.Subscribe(
            [this](BaseLevel&, const ExpGainEventArgs& e) { lines.push_back("gain " + std::to_string(e.ExpGained)); }));
        connections.push_back(level.OnEntityLevelUp.Subscribe(record("up")));
        connections.push_back(level.OnEntityLevelDown.Subscribe(record("down")));
        connections.push_back(level.OnEntityLevelChange.Subscribe(record("change")));
    }
    std::vector<std::string> lines;
    // Declared after lines, so it is destroyed first and no handler can write to a list that is
    // already gone.
    std::vector<StatConnection> connections;
};

}  // namespace

TEST(BaseLevel, ExperienceMovesTheLevelWithEventsInOrder) {
    struct Case {
        std::string name;
        std::int32_t level, exp;
        std::function<void(BaseLevel&)> action;
        std::vector<std::string> events;
        std::int32_t endLevel, endExp;
    };
    // Each level passed raises its own up or down, and one change event closes the move if the
    // level really differs. For example 250 from level 0 pays 100 twice and leaves 50; -120 from
    // level 2 with 50 gives -70, and the 100 of level 1 brings it to 30. At a limit the up or down
    // event still comes, with equal levels and no change event: the bar stays full at the top and
    // empties at the bottom.
    const std::vector<Case> cases = {
        {"two levels up", 0, 0, [](BaseLevel& l) { l.ModifyExp(250); },
         {"gain 250", "up 1 0", "up 2 1", "change 2 0"}, 2, 50},
        {"one level down", 2, 50, [](BaseLevel& l) { l.ModifyExp(-120); },
         {"gain -120", "down 1 2", "change 1 2"}, 1, 30},
        {"surplus at the top is dropped", 3, 0, [](BaseLevel& l) { l.ModifyExp(150); },
         {"gain 150", "up 3 3"}, 3, 100},
        {"set level clears the bar", 0, 40, [](BaseLevel& l) { l.SetLevel(2); },
         {"gain -40", "change 2 0"}, 2, 0},
        {"set level keeping the bar", 0, 40, [](BaseLevel& l) { l.SetLevel(2, false); },
         {"change 2 0"}, 2, 40},
        {"deficit at the bottom is dropped", 1, 10, [](BaseLevel& l) { l.ModifyExp(-300); },
         {"gain -300", "down 0 1", "down 0 0", "change 0 1"}, 0, 0},
        {"set exact experience", 1, 10, [](BaseLevel& l) { l.SetCurrentExp(100); },
         {"gain 90", "up 2 1", "change 2 1"}, 2, 0},
        {"step up and down by hand", 1, 30, [](BaseLevel& l) { l.IncreaseCurrentLevel(); l.DecreaseCurrentLevel(); },
         {"up 2 1", "change 2 1", "down 1 2", "change 1 2"}, 1, 30},
        {"step down at the bottom", 0, 30, [](BaseLevel& l) { l.DecreaseCurrentLevel(); },
         {"down 0 0"}, 0, 0},
    };
    for (const Case& c : cases) {
        TestLevel level;
        level.LevelMax(3);
        // The bar is kept here and filled on the next line. The starting amounts are all below
        // 100, so filling it cannot move the level, which the assertion confirms.
        level.SetLevel(c.level, false);
        level.SetCurrentExp(c.exp);
        ASSERT_EQ(level.Level(), c.level) << c.name;
        // Subscribed only after the setup, so that the events of placing the level do not appear
        // in the log.
        EventLog log(level);
        c.action(level);
        EXPECT_EQ(log.lines, c.events) << c.name;
        EXPECT_EQ(level.Level(), c.endLevel) << c.name;
        EXPECT_EQ(level.ExpCurrent(), c.endExp) << c.name;
        EXPECT_EQ(level.ExpRequired(), 100) << c.name;
    }
}

TEST(BaseLevel, RequirementComesFromTheSubclassAfterConstruction) {
    TestLevel level;
    // The curve is replaced after construction and still counts, so the requirement cannot have
    // been fixed by the base constructor, where a virtual call would not reach the subclass.
    level.curve = [](std::int32_t l) { return 10 * (l + 1); };
    EXPECT_EQ(level.ExpRequired(), 10);
    level.ModifyExp(35);  // 10 for level 0, 20 for level 1, 5 left
    EXPECT_EQ(level.Level(), 2);
    EXPECT_EQ(level.ExpCurrent(), 5);
    EXPECT_EQ(level.ExpRequired(), 30);
    // 5 + 20 = 25 stays below the 30 needed at level 2. Moved to level 0, the 25 pays the 10
    // needed there and leaves 15 at level 1, which needs 20.
    level.ModifyExp(20);
    level.SetLevel(0, false);  // the kept 25 overflows the smaller requirement of level 0
    EXPECT_EQ(level.Level(), 1);
    EXPECT_EQ(level.ExpCurrent(), 15);

    TestLevel placed;
    placed.curve = level.curve;
    placed.Level(4);  // set up before first use, as a level designer would
    EXPECT_EQ(placed.ExpRequired(), 50);
}

TEST(BaseLevel, AtTheBottomTheLevelBelowIsNeverAskedFor) {
    TestLevel level;
    level.LevelMin(1);
    level.LevelMax(5);
    level.SetLevel(1);
    // Drops the levels asked about during setup, so that the check at the end concerns only the
    // loss of experience.
    level.asked.clear();
    EventLog log(level);
    level.ModifyExp(-30);
    EXPECT_EQ(level.Level(), 1);
    EXPECT_EQ(level.ExpCurrent(), 0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"gain -30", "down 1 1"}));
    // The lowest level is 1, so a question about level 0 would be outside the range a curve has to
    // support.
    for (std::int32_t asked : level.asked) EXPECT_GE(asked, 1);
}

TEST(BaseLevel, ExperienceSaturatesInsteadOfWrapping) {
    TestLevel level;
    level.curve = [](std::int32_t) { return 2'000'000'000; };
    // With level 0 as the top, the surplus has nowhere to go and the bar alone must hold it.
    level.LevelMax(0);
    level.ModifyExp(1'500'000'000);
    // The sum of 3,000,000,000 exceeds the 32-bit maximum of 2,147,483,647; wrapped, it would be
    // negative and empty the bar instead of filling it.
    level.ModifyExp(1'500'000'000);
    EXPECT_EQ(level.Level(), 0);
    EXPECT_EQ(level.ExpCurrent(), 2'000'000'000);  // full bar at the top
    // The step from 2,000,000,000 to -2,000,000,000 is -4,000,000,000, which does not fit in 32
    // bits either. It must end as an empty bar at the lowest level.
    level.SetCurrentExp(-2'000'000'000);
    EXPECT_EQ(level.ExpCurrent(), 0);
}
