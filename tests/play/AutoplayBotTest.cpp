// The autoplay bot on the play scene from a fresh data folder, as `velmora --autoplay` runs it:
// it plays every level it has a solution for through the input queue, answers the windows and
// the placeholder ad, and ends the run by its rule (here: once level 4 opens after three wins).
#include <gtest/gtest.h>

#include <numeric>

#include "app/AutoplayBot.h"
#include "play/PlayHarness.h"

namespace play_test {
namespace {

class AutoplayBotTest : public PlayHarness {};

TEST_F(AutoplayBotTest, PlaysTheFirstLevelsAndEndsTheRunWithTheCoinsItEarned) {
    AutoplayBot* bot = nullptr;
    StartAtLevel(1, [&] { bot = &AutoplayBot::Attach(engine(), {.stopAfterLevels = 3}); });
    Shot("autoplay-start.png");  // from now on ads are drawn and wait for their close control
    ASSERT_TRUE(RunUntil([&] { return bot->ended(); }, 240));
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_TRUE(bot->finished());
    EXPECT_EQ(Logged("autoplay: level 4 opens after 3 levels"), 1u);
    EXPECT_EQ(bot->wins, 3);
    EXPECT_EQ(bot->losses, 0);
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ(Logged(fmt::format("autoplay: level {} (design {}) started", level, level)), 1u) << level;
        EXPECT_EQ(Logged(fmt::format("autoplay: level {} won", level)), 1u) << level;
    }
    EXPECT_EQ(Logged("autoplay: level 1: drag the photo onto the empty frame"), 1u);
    EXPECT_EQ(Logged("autoplay: level 2: rub the bricks away"), 1u);
    EXPECT_EQ(Logged("autoplay: level 3: tap the phone card"), 1u);
    EXPECT_EQ(Logged("trying again"), 0u) << "each solution works at the first try";
    EXPECT_EQ(bot->retries, 0);
    EXPECT_GE(bot->claims, 1) << "the second window is answered with a video";
    EXPECT_GE(Logged("autoplay: level 2: close the ad"), 1u) << "the video's placeholder is closed by its control";

    std::optional<DataCreatePlayer> stored = StoredRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->lastLevel, 4);
    EXPECT_EQ(stored->currentLevel, 4);
    std::int64_t earned = 0;
    for (const auto& e : Events("update_resouce"))
        if (Text(e, "type") == "Earn") earned += std::get<std::int64_t>(*e.Parameter("value"));
    EXPECT_EQ(StoredCoins(), earned);
    EXPECT_EQ(WalletCoins(), earned);
    EXPECT_GE(earned, 50 + 100 + 50);
}

// A level the bot cannot play (here a test level that never opens for input nor ends) ends the
// run as a failure of the command, said in the log, instead of running forever.
TEST_F(AutoplayBotTest, ALevelThatNeverOpensEndsTheRunAsAFailure) {
    engine().AddAssetRoot(std::filesystem::path(VELMORA_TEST_FIXTURES) / "levelflow");  // level 1: a test level
    AutoplayBot* bot = nullptr;
    StartAtLevel(1, [&] { bot = &AutoplayBot::Attach(engine()); });
    ASSERT_TRUE(RunUntil([&] { return bot->ended(); }, AutoplayBot::kLevelSeconds + 10));
    EXPECT_GE(Now(), AutoplayBot::kLevelSeconds);
    EXPECT_FALSE(bot->finished());
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(engine().fatalError(), "autoplay: level 1 (design 901) showed no result in 120 s; the run ends after 0 won and 0 lost");
    EXPECT_EQ(Errors(), 1u);
}

}  // namespace
}  // namespace play_test
