// The autoplay bot through each stretch of the story in a run started at its first level, as
// `velmora --autoplay` would play it: every level is solved at the first try (a retry is a
// failure here), the video choices are paid through the ad simulator, and the stored choices make
// the next pass take the other boy and the other dress.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "app/AutoplayBot.h"
#include "levels/MCController.h"
#include "platform/app/PlayerPrefs.h"
#include "play/PlayHarness.h"

namespace play_test {
namespace {

class AutoplayLevelsTest : public PlayHarness {
protected:
    /// Starts at `first` with the bot attached for `count` levels (after `beforePlay`) and runs
    /// until the bot ends the run, noting the heroine's clothes on every frame.
    void RunBot(int first, int count, const std::function<void()>& beforePlay = {}) {
        StartAtLevel(first, [&] {
            if (beforePlay) beforePlay();
            bot_ = &AutoplayBot::Attach(engine(), {.stopAfterLevels = count});
        });
        ASSERT_TRUE(RunUntil(
            [&] {
                if (levels().mcController) clothes_.insert(levels().mcController->clothesSkin);
                return bot_->ended();
            },
            120.0 * count));
    }
    /// The run ended by its rule after each of `count` levels from `first` was won once, at the
    /// first try, in order, as the sink saw it.
    void ExpectSolvedInOrder(int first, int count) {
        ASSERT_TRUE(bot_);
        EXPECT_TRUE(bot_->finished()) << "the run ended on a failure";
        EXPECT_EQ(bot_->wins, count);
        EXPECT_EQ(bot_->losses, 0);
        EXPECT_EQ(bot_->retries, 0);
        EXPECT_EQ(Logged("trying again"), 0u) << "each solution works at the first try";
        std::vector<std::string> expected, won, ended;
        for (int i = 0; i < count; ++i) expected.push_back(fmt::format("{:02}", (first - 1 + i) % 12 + 1));
        for (const auto& e : Events("level_win")) won.push_back(Text(e, "level_id"));
        for (const auto& e : Events("level_end")) {
            ended.push_back(Text(e, "level_id"));
            EXPECT_EQ(Text(e, "result"), "win");
        }
        EXPECT_EQ(won, expected);
        EXPECT_EQ(ended, expected);
        for (const auto& e : Events("level_start")) EXPECT_EQ(Text(e, "level_retry"), "00");
        EXPECT_EQ(record().currentLevel, (first - 1 + count) % 12 + 1) << "the run ends as the next level opens";
        EXPECT_TRUE(Playable());
    }

    /// Rewarded videos the levels asked for (their analytics button name).
    static std::size_t VideosAskedInLevel() {
        std::size_t asked = 0;
        for (const auto& e : Events("ad_rv_click")) asked += Text(e, "button_name") == "Level7_Button";
        return asked;
    }

    AutoplayBot* bot_ = nullptr;
    std::set<std::string> clothes_;
};

TEST_F(AutoplayLevelsTest, SolvesThePipesTheDressAndTheDogFromLevelFour) {
    RunBot(4, 3);
    ExpectSolvedInOrder(4, 3);
    EXPECT_EQ(Logged("autoplay: level 4: draw a pipe from"), 2u);
    EXPECT_EQ(Logged("autoplay: level 5: pull the towel off"), 1u);
    EXPECT_EQ(Logged("autoplay: level 5: drag the dress onto her"), 1u);
    EXPECT_EQ(Logged("autoplay: level 6: drop the dog on the man"), 1u);
    EXPECT_TRUE(clothes_.count("Clothes/Towel") && clothes_.count("Clothes/Night_Club_Dress"));
}

struct BoyCase {
    const char* name;
    std::optional<int> storedBefore;  // "Selected_Boy" from the last pass
    const char* gesture;
    int storedAfter;
    bool video;
};

void PrintTo(const BoyCase& c, std::ostream* os) { *os << c.name; }

class AutoplayBoyTest : public AutoplayLevelsTest, public ::testing::WithParamInterface<BoyCase> {};

TEST_P(AutoplayBoyTest, SolvesTheChoiceTheRivalAndThePhotographerFromLevelSeven) {
    const BoyCase& c = GetParam();
    RunBot(7, 3, [&] {
        if (c.storedBefore) vel::PlayerPrefs::SetInt("Selected_Boy", *c.storedBefore);
    });
    ExpectSolvedInOrder(7, 3);
    EXPECT_EQ(Logged(c.gesture), 1u);
    EXPECT_EQ(vel::PlayerPrefs::GetInt("Selected_Boy", -1), c.storedAfter) << "the next pass takes the other boy";
    EXPECT_EQ(VideosAskedInLevel(), c.video ? 1u : 0u) << "one video asked for, once one was ready";
    EXPECT_EQ(Logged("autoplay: level 8: drag the spider onto the rival"), 1u);
    EXPECT_EQ(Logged("autoplay: level 9: rub the bush away"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    EachBoy, AutoplayBoyTest,
    ::testing::Values(BoyCase{"TheModestBoyOnAFirstPass", std::nullopt, "autoplay: level 7: confirm the modest boy", 0, false},
                      BoyCase{"TheRichBoyAfterTheModestOne", 0, "autoplay: level 7: tap the rich boy's badge", 1, true},
                      BoyCase{"TheModestBoyAfterTheRichOne", 1, "autoplay: level 7: confirm the modest boy", 0, false}),
    [](const ::testing::TestParamInfo<BoyCase>& info) { return std::string(info.param.name); });

struct DressCase {
    const char* name;
    std::optional<int> storedBefore;  // "Selected_Dress" from the last pass
    const char* gesture;
    const char* clothes;
    int storedAfter;
    bool video;
};

void PrintTo(const DressCase& c, std::ostream* os) { *os << c.name; }

class AutoplayDressTest : public AutoplayLevelsTest, public ::testing::WithParamInterface<DressCase> {};

TEST_P(AutoplayDressTest, SolvesThePotsTheKeyAndTheDressFromLevelTen) {
    const DressCase& c = GetParam();
    RunBot(10, 3, [&] {
        if (c.storedBefore) vel::PlayerPrefs::SetInt("Selected_Dress", *c.storedBefore);
    });
    ExpectSolvedInOrder(10, 3);
    EXPECT_EQ(Logged("autoplay: level 10: draw a line under the pot"), 1u);
    EXPECT_EQ(Logged("autoplay: level 11: drag the carpet aside"), 1u);
    EXPECT_EQ(Logged("autoplay: level 11: tap the key"), 1u);
    EXPECT_EQ(Logged(c.gesture), 1u);
    EXPECT_TRUE(clothes_.count(c.clothes)) << c.clothes;
    EXPECT_EQ(vel::PlayerPrefs::GetInt("Selected_Dress", -1), c.storedAfter) << "the next pass wears the other dress";
    EXPECT_EQ(VideosAskedInLevel(), c.video ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EachDress, AutoplayDressTest,
    ::testing::Values(DressCase{"TheLeafDressOnAFirstPass", std::nullopt, "autoplay: level 12: confirm the leaf dress",
                                "Clothes/Leaf_Dress", 0, false},
                      DressCase{"TheRedDressAfterTheLeafOne", 0, "autoplay: level 12: tap the red dress",
                                "Clothes/Red_Dress", 1, true}),
    [](const ::testing::TestParamInfo<DressCase>& info) { return std::string(info.param.name); });

struct VideoMissCase {
    const char* name;
    int level;
    const char* key;  // the stored choice that asks for the video one
    vel::RewardedOutcome outcome;
    const char* fallback;
};

void PrintTo(const VideoMissCase& c, std::ostream* os) { *os << c.name; }

class AutoplayVideoMissTest : public AutoplayLevelsTest, public ::testing::WithParamInterface<VideoMissCase> {};

// A video that does not pay leaves the choice open: the bot's one retry takes the free choice.
TEST_P(AutoplayVideoMissTest, AVideoThatDoesNotPayIsFollowedByTheFreeChoice) {
    const VideoMissCase& c = GetParam();
    RunBot(c.level, 1, [&] {
        vel::PlayerPrefs::SetInt(c.key, 0);
        ScriptVideos({c.outcome});
    });
    EXPECT_TRUE(bot_->finished());
    EXPECT_EQ(bot_->wins, 1);
    EXPECT_EQ(bot_->retries, 1);
    EXPECT_EQ(VideosAskedInLevel(), 1u);
    EXPECT_EQ(Logged(c.fallback), 1u);
    EXPECT_EQ(vel::PlayerPrefs::GetInt(c.key, -1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EachVideoChoice, AutoplayVideoMissTest,
    ::testing::Values(VideoMissCase{"TheRichBoysVideoFails", 7, "Selected_Boy", vel::RewardedOutcome::Fail,
                                    "autoplay: the rich boy's video did not pay: the modest one instead"},
                      VideoMissCase{"TheRedDressVideoIsSkipped", 12, "Selected_Dress", vel::RewardedOutcome::Skip,
                                    "autoplay: the red dress's video did not pay: the leaf dress instead"}),
    [](const ::testing::TestParamInfo<VideoMissCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_test
