// The shop over the play scene: the coin counter opens it, its watch-video button pays 50 coins
// for a finished video only, and the reward caption shows the amount by the coin counter.
#include <gtest/gtest.h>

#include <string>

#include "play/HudTestSupport.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/ShopWindowController.h"
#include "screens/UIPopupReward.h"

namespace play_test {
namespace {

// Scripts how a rewarded video ends, opens the shop from the coin counter and follows one watch
// through to the coins, the caption, the events and the log. OpenWith has to run first, since it
// opens the scene and settles whether a video is there at all. The parameterised test takes the
// four outcomes in turn; the tests after it cover the caption's timing, the HUD's own video button
// and the backdrop.
enum class Video { None, Complete, Fail, Skip };

class ShopWindowTest : public HudTest {
protected:
    void OpenWith(Video video) {
        // The fill rate goes to zero before the scene opens, while the other outcomes are scripted
        // once it is running.
        if (video == Video::None) FillRate(0);
        Open();
        Run(0.2);
        if (video == Video::Complete) sim().ScriptRewarded({vel::RewardedOutcome::Complete});
        if (video == Video::Fail) sim().ScriptRewarded({vel::RewardedOutcome::Fail});
        if (video == Video::Skip) sim().ScriptRewarded({vel::RewardedOutcome::Skip});
        Run(0.1);
    }
    bool ShopShown() { return Shown("ShopWindow"); }
    bool RewardShown() { return Shown("RewardPopup"); }
    // Reads the label whether or not the popup is on screen; a test that cares about visibility
    // asks RewardShown as well.
    std::string RewardText() { return hud().rewardPopup->textNumberReward->text; }
    // Counts Earn events of whatever amount, so the test compares the number before and after one
    // tap.
    std::size_t Earned50() {
        std::size_t n = 0;
        for (const auto& e : Events("update_resouce"))
            if (Text(e, "type") == "Earn") ++n;
        return n;
    }
};

struct ShopCase {
    const char* name;
    Video video;
    std::int64_t coinsAfter;
    bool noteShown;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in messages in place
// of raw bytes.
void PrintTo(const ShopCase& c, std::ostream* out) { *out << c.name; }

class ShopWatchTest : public ShopWindowTest, public ::testing::WithParamInterface<ShopCase> {};

TEST_P(ShopWatchTest, TheWatchVideoButton) {
    const ShopCase& c = GetParam();
    OpenWith(c.video);
    ASSERT_FALSE(ShopShown());
    Tap("TopBar/Coins");
    ASSERT_TRUE(ShopShown());
    Run(0.4);  // the card has scaled in
    bool dimmed = Part("ShopWindow/Card/ButtonWatch").GetComponent<vel::CanvasGroup>()->alpha < 1;
    // Dimmed does not mean dead: with no video the button still takes the tap below, logs its
    // click and brings up the note.
    EXPECT_EQ(dimmed, c.video == Video::None);
    std::size_t earnedBefore = Earned50();

    Tap("ShopWindow/Card/ButtonWatch");
    EXPECT_TRUE(SoundingAnywhere("SoundButton"));
    Run(kVideo);
    EXPECT_EQ(Events("button_click_shop_watch_ads_button").size(), 1u);
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(Shown("NoVideoNote"), c.noteShown);
    EXPECT_EQ(Events("ad_rv_click").empty(), c.video == Video::None);
    bool paid = c.coinsAfter == 50;
    EXPECT_EQ(Earned50() - earnedBefore, paid ? 1u : 0u);
    // The two messages are summed, so a failed or skipped video must log exactly one line in
    // total, and a finished or absent one none.
    EXPECT_EQ(Logged("fail video") + Logged("skip video"), c.video == Video::Fail || c.video == Video::Skip ? 1u : 0u);
    EXPECT_TRUE(ShopShown()) << "the shop stays open for another video";
    if (paid) {
        EXPECT_EQ(RewardText(), "+50");
        // The coins are in the stored record, not only in memory.
        GameManager::Instance()->LoadPlayerCreated();
        EXPECT_EQ(Coins(), 50);
    } else {
        EXPECT_FALSE(RewardShown());
    }
    EXPECT_EQ(Errors(), 0u);
}

// The note belongs to the absent video alone; a failed or skipped one pays nothing and shows no
// note.
const ShopCase kShopCases[] = {
    {"no_video", Video::None, 0, true},
    {"a_finished_video", Video::Complete, 50, false},
    {"a_failed_video", Video::Fail, 0, false},
    {"a_skipped_video", Video::Skip, 0, false},
};
// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ShopWatchTest, ::testing::ValuesIn(kShopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopWindowTest, TheRewardCaptionShowsByTheCoinCounterForAboutASecond) {
    OpenWith(Video::Complete);
    Tap("TopBar/Coins");
    Tap("ShopWindow/Card/ButtonWatch");
    // The caption pops as the reward arrives and is gone a second later.
    bool seen = false;
    // Steps one frame at a time for at most two seconds and stops on the first frame with the
    // caption, so the waits below count from its appearance: still up after 0.5 s, gone after 1.1
    // s.
    for (int i = 0; i < 120 && !seen; ++i) {
        Run(1.0 / 60);
        seen = RewardShown();
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(RewardText(), "+50");
    Run(0.5);
    EXPECT_TRUE(RewardShown());
    Shot("shop-reward-popup.png");
    Run(0.6);
    EXPECT_FALSE(RewardShown());

    Tap("ShopWindow/Card/Close");
    EXPECT_FALSE(ShopShown());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ShopWindowTest, TheHudsOwnVideoButtonShowsTheCaptionToo) {
    OpenWith(Video::Complete);
    Tap("Video");
    Run(kVideo);
    EXPECT_EQ(Coins(), 50);
    // Asks for the number of showings, not for visibility, so the check holds even if the caption
    // has already gone by the end of the run.
    EXPECT_EQ(hud().rewardPopup->showings(), 1);
    EXPECT_EQ(RewardText(), "+50");
}

TEST_F(ShopWindowTest, TheShopIsModalAndLooksRight) {
    OpenWith(Video::Complete);
    Tap("TopBar/Coins");
    Run(0.4);
    Shot("shop-window.png");
    // A tap on the backdrop reaches nothing under it.
    TapAt({360, 1150});
    // The shop still being open also shows that a tap on the backdrop does not close it.
    EXPECT_TRUE(ShopShown());
    EXPECT_FALSE(Shown("HintPanel"));
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace play_test
