// The end-of-level window in the play scene: what one level cycle reports, the video claim, the
// loss and its retry, and the window moving the game on once per showing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/HudTestSupport.h"
#include "platform/scene/AudioSystem.h"
#include "util/TimeHelper.h"

namespace play_test {
namespace {

// Plays the test level to a win or a loss and follows the end window from its opening to the next
// level. Most tests tap the level's own buttons, at the two screen points here, or call ShowResult
// directly; they then claim, decline, retry or skip and check the coins, the record and the
// reported events. Videos come from the simulator with scripted outcomes, so time must be run
// before a reward arrives. Other tests show the window by hand to watch its pointer and its timer.
constexpr vel::Vector2 kWinButton{200, 170};
constexpr vel::Vector2 kLoseButton{520, 170};

class HudWindowTest : public HudTest {
protected:
    /// Wins the test level and waits until the mark has appeared.
    void Win() {
        TapAt(kWinButton);
        // A win opens the window only after a delay. A loss needs no such wait: its window is
        // already up when the tap's three frames are over.
        Run(2.5);
    }
    vel::GameObject& WindowPart(const std::string& path) {
        vel::Transform* found = window().transform().Find(path);
        // Throwing names the bad path and ends the test, where a null pointer would crash the
        // whole run.
        if (!found) throw std::runtime_error("the window has no " + path);
        return found->gameObject();
    }
    bool WindowShown() { return window().gameObject().activeInHierarchy(); }
    /// The events of one level cycle, as "name[:detail]" in the order they reached the sink.
    static std::vector<std::string> Cycle() {
        std::vector<std::string> out;
        // Other events are dropped. A detail that an event lacks leaves its place blank, as in
        // "ad_interstitial_show:endgame/".
        for (const auto& e : Events()) {
            if (e.name == "level_start" || e.name == "level_end")
                out.push_back(e.name + ":" + Text(e, "level_id") + "/" + Text(e, "level_retry"));
            else if (e.name == "level_win")
                out.push_back(e.name);
            else if (e.name == "update_resouce")
                out.push_back(e.name + ":" + Text(e, "type"));
            else if (e.name.rfind("ad_interstitial", 0) == 0 || e.name.rfind("ad_rv", 0) == 0)
                out.push_back(e.name + ":" + Text(e, "location") + "/" + Text(e, "button_name"));
        }
        return out;
    }
};

TEST_F(HudWindowTest, AWinOpensTheWindowAndNoThanksPaysFiftyAndMovesOn) {
    Open();
    ASSERT_EQ(Coins(), 0);
    Win();
    ASSERT_TRUE(WindowShown());
    EXPECT_TRUE(window().isWin());
    EXPECT_TRUE(WindowPart("Card/TitleWin").activeSelf());
    EXPECT_FALSE(WindowPart("Card/TitleLose").activeSelf());
    EXPECT_FALSE(WindowPart("Card/ButtonRetry").activeSelf());

    Tap(WindowPart("Card/ButtonNext/NoThanks"));
    Run(0.2);
    EXPECT_EQ(Coins(), 50);
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(record().currentLevel, 2);
    EXPECT_EQ(hud().textLevel->text, "Level 2");
    std::vector<std::string> cycle = Cycle();
    // Taking the smaller size matters: resize alone would pad a short list with empty strings and
    // blur which events are absent.
    cycle.resize(std::min<std::size_t>(cycle.size(), 7));  // the interstitial's own outcome may follow
    // The order is part of the check: the coins are earned before the interstitials are asked for,
    // and level 2 starts last.
    EXPECT_EQ(cycle, (std::vector<std::string>{
                           "level_start:01/00", "level_win", "level_end:01/00", "update_resouce:Earn",
                           "ad_interstitial_show:endgame/", "ad_interstitial_show:gameplay/gameplay_complete_button",
                           "level_start:02/00"}));
    std::vector<std::string> best;
    for (const auto& p : Properties("best_level")) best.push_back(p.value);
    EXPECT_EQ(best, (std::vector<std::string>{"01", "02"}));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(HudWindowTest, AVideoClaimPaysTheBandsCoinsAsTheRewardArrivesAndNothingOnTop) {
    Open();
    Win();
    ASSERT_TRUE(WindowShown());
    sim().ScriptRewarded({vel::RewardedOutcome::Complete});
    Tap(WindowPart("Card/ButtonNext/Claim"));
    // kVideo is 0.5 + 0.2 + 0.3 + 0.3 = 1.3 s, or 78 frames.
    Run(kVideo);
    std::int64_t paid = Coins();
    EXPECT_TRUE(paid == 100 || paid == 150 || paid == 200) << paid;
    // The factor is 2, 3 or 4, so a factor of 3 pays 150. It can still be read here because the
    // stopped timer no longer changes it.
    EXPECT_EQ(paid, window().bonusGold * 50) << "the band under the pointer when the reward came";
    EXPECT_FALSE(WindowShown());
    EXPECT_EQ(window().timerID, -1);
    EXPECT_EQ(record().currentLevel, 2);
    auto cycle = Cycle();
    // One earning in all: the 50 coins of a declined video are not added to the claim.
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), "update_resouce:Earn"), 1);
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), "ad_interstitial_show:gameplay/gameplay_complete_button"), 0)
        << "no interstitial within 10 s of a paid video";
    // Later taps of that showing do nothing.
    window().Close();
    EXPECT_EQ(Coins(), paid);
    EXPECT_EQ(record().currentLevel, 2);
}

TEST_F(HudWindowTest, ALossShowsTheLoseWindowAndItsRetryPaysFiftyBeforeTheLevelReloads) {
    Open();
    TapAt(kLoseButton);
    ASSERT_TRUE(levels().fail->activeSelf());
    ASSERT_TRUE(WindowShown());
    EXPECT_FALSE(window().isWin());
    EXPECT_TRUE(WindowPart("Card/TitleLose").activeSelf());
    EXPECT_TRUE(WindowPart("Card/ButtonRetry").activeSelf());
    EXPECT_TRUE(WindowPart("Card/ButtonSkip").activeSelf());
    EXPECT_FALSE(WindowPart("Card/ButtonNext").activeSelf());
    Run(0.5);
    Tap(WindowPart("Card/ButtonRetry"));
    EXPECT_EQ(Coins(), 50);
    EXPECT_FALSE(WindowShown());
    auto cycle = Cycle();
    auto paid = std::find(cycle.begin(), cycle.end(), "update_resouce:Earn");
    auto again = std::find(cycle.begin(), cycle.end(), "level_start:01/01");
    // Both events must be found before their positions are compared; a missing one would sit at
    // the end of the list and could pass as the later.
    ASSERT_NE(paid, cycle.end());
    ASSERT_NE(again, cycle.end());
    EXPECT_LT(paid, again);
    EXPECT_EQ(record().currentLevel, 1);
    // The retry asks for its interstitial before it reports its click.
    std::vector<std::string> names;
    for (const auto& e : Events())
        if (e.name == "button_click_gameplay_retry_button" ||
            (e.name == "ad_interstitial_show" && Text(e, "button_name") == "gameplay_retry_button"))
            names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_interstitial_show", "button_click_gameplay_retry_button"}));
    EXPECT_EQ(Errors(), 0u);
}


TEST_F(HudWindowTest, ClaimThenNoThanksBeforeTheVideoEndsMovesOnOnce) {
    Open();
    // A paid video first: for 10 s the no-thanks interstitial is refused and leaves the claim's
    // outcome pending.
    sim().ScriptRewarded({vel::RewardedOutcome::Complete, vel::RewardedOutcome::Complete});
    hud().GetReward();
    // The added kLoad gives the next video time to load, so that the claim below has one to show.
    Run(kVideo + kLoad);
    ASSERT_EQ(Coins(), 50);
    Win();
    ASSERT_TRUE(WindowShown());
    window().Claim();
    // No frame runs between the two calls, so the video is still pending. The coins go from 50 to
    // 100 by the no-thanks payment alone.
    window().Close();  // before the video's outcome
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(record().currentLevel, 2);
    Run(kVideo);
    EXPECT_EQ(Coins(), 100) << "the claim's later reward pays nothing";
    EXPECT_EQ(record().currentLevel, 2) << "and moves nothing on";
    auto cycle = Cycle();
    EXPECT_EQ(std::count(cycle.begin(), cycle.end(), "level_start:02/00"), 1);
    window().Claim();
    window().ReStart();
    EXPECT_EQ(Coins(), 100) << "taps of a showing that moved on do nothing";
}

TEST_F(HudWindowTest, ThePointerOffersTheBandUnderItAtInclusiveBounds) {
    Open();
    // Up to 6 degrees either side of the middle offers 200, up to 18 offers 150, and beyond that
    // 100. Angles are wrapped first: 354 counts as -6 and gives 200, -342 counts as 18 and gives
    // 150.
    const std::pair<float, const char*> angles[] = {
        {0, "200"}, {6, "200"}, {6.5f, "150"}, {12, "150"}, {-12, "150"}, {18, "150"},
        {30, "100"}, {-30, "100"}, {354, "200"}, {-342, "150"},
    };
    vel::Transform& arrow = window().arrow->transform();
    for (const auto& [angle, offered] : angles) {
        SCOPED_TRACE(angle);
        // The angle is set while the window is hidden, when no timer is running that could move
        // the pointer before the check.
        window().gameObject().SetActive(false);
        arrow.set_localEulerAngles({0, 0, angle});
        window().gameObject().SetActive(true);
        Run(1.0 / 60);  // one tick
        EXPECT_EQ(window().coinText->text, offered);
    }
}

TEST_F(HudWindowTest, ThePointerSweepsOneDegreeATickAndTurnsAtThirtyDegrees) {
    Open();
    window().arrow->transform().set_localEulerAngles({0, 0, 0});
    window().gameObject().SetActive(true);
    Run(0.5);  // 25 ticks of 0.02 s, towards positive angles first
    // One degree of tolerance allows for a tick more or less, since frames of 1/60 s do not line
    // up with ticks of 0.02 s.
    EXPECT_NEAR(EndGameWindow::WrapAngle(window().arrow->transform().localEulerAngles().z), 25, 1);
    float low = 0, high = 0;
    // 240 frames are 4 s, or about 200 ticks. From 25 degrees the pointer needs 5 to reach 30 and
    // 60 more to reach -30, so both ends are passed. A frame is shorter than a tick, so no angle
    // is skipped between readings.
    for (int frame = 0; frame < 240; ++frame) {
        Run(1.0 / 60);
        float angle = EndGameWindow::WrapAngle(window().arrow->transform().localEulerAngles().z);
        low = std::min(low, angle);
        high = std::max(high, angle);
    }
    EXPECT_FLOAT_EQ(high, 30);
    EXPECT_FLOAT_EQ(low, -30);
}

TEST_F(HudWindowTest, EachShowingHasOneTimerKilledWhenHiddenOrWhenAClaimPays) {
    Open();
    // Other timers may be running already, so the checks count from here and not from zero.
    const std::size_t before = TimeHelper::Count();
    vel::Transform& card = WindowPart("Card").transform();
    // The second round would find one timer too many if the first showing had left its own behind.
    for (int showing = 0; showing < 2; ++showing) {
        window().gameObject().SetActive(true);
        EXPECT_EQ(TimeHelper::Count(), before + 1);
        Run(2.0 / 60);
        EXPECT_LT(card.localScale().x, 0.9f) << "the card scales in as the window opens";
        Run(EndGameWindow::kOpenSeconds);
        EXPECT_FLOAT_EQ(card.localScale().x, 1);
        window().gameObject().SetActive(false);
        Run(0.1);
        EXPECT_EQ(TimeHelper::Count(), before);
        EXPECT_EQ(window().timerID, -1);
    }
    Win();
    ASSERT_EQ(TimeHelper::Count(), before + 1);
    sim().ScriptRewarded({vel::RewardedOutcome::Complete});
    // This time the window is not hidden by the test: the paid claim itself has to end the timer.
    window().Claim();
    Run(kVideo);
    EXPECT_EQ(TimeHelper::Count(), before);
}

TEST_F(HudWindowTest, OpeningTheWindowEndsTheLevelsLoopsAndTheClapStillSounds) {
    Open();
    auto loop = vel::Resources::Load<vel::AudioClip>("Sounds/DemoBreeze");
    ASSERT_NE(loop, nullptr);
    Korvel::Sound::SoundManager::PlaySound(loop, true);
    Run(0.1);
    ASSERT_TRUE(Sounding("DemoBreeze"));
    levels().ShowResult(nullptr, Result::True);
    Run(0.1);
    EXPECT_TRUE(WindowShown());
    EXPECT_TRUE(Sounding("HandClap"));
    // The clap is checked early, while it still sounds; the loop has 0.6 s in all to fall silent.
    Run(0.5);
    EXPECT_FALSE(Sounding("DemoBreeze"));
}

TEST_F(HudWindowTest, AClaimInTheFrameTheWindowOpensPaysTheBandUnderThePointer) {
    Open();
    GameManager::Instance()->SetCheat();  // debug mode: the video pays at once
    levels().ShowResult(nullptr, Result::True);
    // No frame has run since the window opened, so the claim cannot count on a timer tick having
    // chosen the band. The 200 coins are those of the middle band.
    window().Claim();
    EXPECT_EQ(Coins(), 200);
}

TEST_F(HudWindowTest, TheLoseModeSkipNeedsAVideoAndPaysNothing) {
    // Must come before Open(), which lets the first video load.
    FillRate(0);  // no video at first
    Open();
    TapAt(kLoseButton);
    ASSERT_TRUE(WindowShown());
    Tap(WindowPart("Card/ButtonSkip"));
    EXPECT_TRUE(Shown("NoVideoNote"));
    EXPECT_TRUE(WindowShown());
    FillRate(1);
    // Raising the fill rate does not bring a video by itself; a new load is requested and given
    // 0.4 s, twice the simulator's delay.
    AdvertisementManager::Instance()->LoadAds();
    Run(kLoad + 0.2);
    ASSERT_TRUE(AdsManager::Instance()->HaveAds());
    sim().ScriptRewarded({vel::RewardedOutcome::Complete});
    Tap(WindowPart("Card/ButtonSkip"));
    Run(kVideo);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(record().currentLevel, 2);
    EXPECT_FALSE(WindowShown());
}

TEST_F(HudWindowTest, TheRatingEventShowsThePopupsPlace) {
    Open();
    EXPECT_FALSE(Shown("RatePopup"));
    // The event is posted straight to the dispatcher, so the popup is checked without playing up
    // to the point where the game would ask for a rating.
    EventDispatcherExtension::PostEvent(&levels(), EventID::ShowRate);
    EXPECT_TRUE(Shown("RatePopup"));
}

}  // namespace
}  // namespace play_test
