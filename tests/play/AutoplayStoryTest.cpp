// The whole story as `velmora --headless --autoplay` plays it from a fresh data folder: levels 1
// to 12 twice, ending when level 1 opens for input for the third time, as a player and the
// analytics service see it.
#include <gtest/gtest.h>

#include <set>

#include "app/AutoplayBot.h"
#include "levels/MCController.h"
#include "platform/app/PlayerPrefs.h"
#include "play/PlayHarness.h"
#include "screens/RatePopup.h"

namespace play_test {
namespace {

class AutoplayStoryTest : public PlayHarness {};

TEST_F(AutoplayStoryTest, TwoPassesOfTheStoryEndAsLevelOneOpensAgain) {
    AutoplayBot* bot = nullptr;
    StartAtLevel(1, [&] { bot = &AutoplayBot::Attach(engine()); });
    // Watched on every frame: when the rating popup comes and goes, what she wears, who was chosen.
    std::vector<int> ratingShownAt;
    int ratingAnswered = 0;
    bool ratingShown = false;
    std::set<std::string> clothes;
    std::vector<int> boys, dresses;
    auto watch = [&] {
        RatePopup* popup = engine().FindObjectOfType<RatePopup>();
        bool shown = popup && popup->gameObject().activeInHierarchy();
        if (shown && !ratingShown) ratingShownAt.push_back(record().countLevel);
        if (!shown && ratingShown) ++ratingAnswered;
        ratingShown = shown;
        if (levels().mcController) clothes.insert(levels().mcController->clothesSkin);
        for (auto [key, seen] : {std::pair{"Selected_Boy", &boys}, std::pair{"Selected_Dress", &dresses}}) {
            int value = vel::PlayerPrefs::GetInt(key, -1);
            if (value >= 0 && (seen->empty() || seen->back() != value)) seen->push_back(value);
        }
        return bot->ended();
    };
    ASSERT_TRUE(RunUntil(watch, 3600));

    EXPECT_TRUE(bot->finished()) << "the run ended on a failure";
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(Logged("autoplay: level 1 opens for the third time"), 1u);
    EXPECT_EQ(bot->wins, 24);
    EXPECT_EQ(bot->losses, 0);
    EXPECT_EQ(bot->retries, 0);
    EXPECT_EQ(Logged("trying again"), 0u);
    EXPECT_TRUE(Playable()) << "level 1 is open for input";

    // The sink: one win and one winning end per level, 01 to 12 and again; no start is a retry.
    std::vector<std::string> expected, won, ended;
    for (int pass = 0; pass < 2; ++pass)
        for (int level = 1; level <= 12; ++level) expected.push_back(fmt::format("{:02}", level));
    for (const auto& e : Events("level_win")) won.push_back(Text(e, "level_id"));
    for (const auto& e : Events("level_end")) {
        ended.push_back(Text(e, "level_id"));
        EXPECT_EQ(Text(e, "result"), "win");
    }
    EXPECT_EQ(won, expected);
    EXPECT_EQ(ended, expected);
    auto starts = Events("level_start");
    EXPECT_GE(starts.size(), 25u);
    for (const auto& e : starts) EXPECT_EQ(Text(e, "level_retry"), "00") << Text(e, "level_id");

    // The rating popup over the opening of every fifth level, each answered with "not now".
    EXPECT_EQ(ratingShownAt, (std::vector<int>{5, 10, 15, 20, 25}));
    EXPECT_EQ(ratingAnswered, 5);
    EXPECT_EQ(Logged("rating: not now"), 5u);

    // Coins: what is stored is what the sink saw earned less what it saw spent.
    std::int64_t earned = 0, spent = 0;
    for (const auto& e : Events("update_resouce")) {
        std::int64_t value = std::get<std::int64_t>(*e.Parameter("value"));
        if (Text(e, "type") == "Earn") earned += value;
        if (Text(e, "type") == "Spend") spent += value;
    }
    EXPECT_GT(earned, 24 * 50);
    EXPECT_EQ(StoredCoins(), earned - spent);
    EXPECT_EQ(WalletCoins(), earned - spent);
    std::optional<DataCreatePlayer> stored = StoredRecord();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->countLevel, 25);
    EXPECT_EQ(stored->currentLevel, 1);

    // Both boys and both dresses: chosen in turn, and worn.
    EXPECT_EQ(boys, (std::vector<int>{0, 1}));
    EXPECT_EQ(dresses, (std::vector<int>{0, 1}));
    EXPECT_TRUE(clothes.count("Clothes/Leaf_Dress"));
    EXPECT_TRUE(clothes.count("Clothes/Red_Dress"));
    EXPECT_EQ(Logged("autoplay: level 7: confirm the modest boy"), 1u);
    EXPECT_EQ(Logged("autoplay: level 7: tap the rich boy's badge"), 1u);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace play_test
