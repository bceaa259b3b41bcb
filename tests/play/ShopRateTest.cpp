// The rating popup over the play scene: it appears after every fifth level count, either answer
// reloads the level it covers, and only "Rate" marks, saves and opens the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/HudTestSupport.h"
#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "screens/Locale.h"
#include "screens/Localization.h"
#include "screens/RatePopup.h"

namespace play_test {
namespace {

// Wins levels by tapping through the play scene until the record's level count reaches a wanted
// value, then checks what each answer to the popup leaves in the record, the analytics log and the
// list of opened URLs. CompleteUntilCount repeats CompleteOne, which refuses to start under a
// visible popup, so a test has to answer the popup before it plays on. The last test skips the
// wins and raises the popup by its event.
constexpr vel::Vector2 kWinButton{200, 170};

class ShopRateTest : public HudTest {
protected:
    bool PopupShown() { return Shown("RatePopup"); }
    /// Wins the level on screen and takes the window's "no thanks", as a player moves on.
    void CompleteOne() {
        // A popup still waiting for its answer fails here, at the cause, and not later as a win
        // window that never opened.
        ASSERT_FALSE(PopupShown());
        TapAt(kWinButton);
        Run(2.5);
        ASSERT_TRUE(window().gameObject().activeInHierarchy());
        Tap(window().transform().Find("Card/ButtonNext/NoThanks")->gameObject());
        Run(0.5);
    }
    // Checks the count before each win, so a count already reached plays nothing. A new record
    // stands at 1, so a target of 5 takes four wins.
    void CompleteUntilCount(int countLevel) {
        while (record().countLevel < countLevel) {
            CompleteOne();
            // A failed ASSERT returns from CompleteOne only. Without this check the count could
            // stay where it is and the loop would never end.
            if (HasFatalFailure()) return;
        }
    }
    // Gives the retry number of each start of one level in log order: the size is how often it
    // started, back() the latest start.
    std::vector<std::string> StartsOf(const std::string& levelId) {
        std::vector<std::string> retries;
        for (const auto& e : Events("level_start"))
            if (Text(e, "level_id") == levelId) retries.push_back(Text(e, "level_retry"));
        return retries;
    }
};

TEST_F(ShopRateTest, NotNowReloadsTheCoveredLevelAndThePopupReturnsFiveLevelsLater) {
    Open();
    CompleteUntilCount(4);
    ASSERT_FALSE(PopupShown());
    CompleteOne();  // the 4th completed level: countLevel 5
    ASSERT_EQ(record().countLevel, 5);
    ASSERT_TRUE(PopupShown());
    Run(0.5);
    std::string covered = record().currentLevel == 1 ? "01" : "02";
    // From level 1 the four wins open levels 2, 1, 2 and 1, so level 1 has started three times by
    // now.
    EXPECT_EQ(StartsOf(covered).size(), 3u);  // levels wrap over the two-level fixture
    std::size_t before = StartsOf(covered).size();

    Tap(Part("RatePopup/Card/ButtonNope"));
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(SoundingAnywhere("SoundButton"));
    std::vector<std::string> starts = StartsOf(covered);
    ASSERT_EQ(starts.size(), before + 1);
    EXPECT_EQ(starts.back(), "00");
    EXPECT_FALSE(record().isRate);
    EXPECT_TRUE(vel::Application::openedUrls().empty());

    CompleteUntilCount(9);
    EXPECT_FALSE(PopupShown());
    CompleteOne();
    ASSERT_EQ(record().countLevel, 10);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ShopRateTest, RateMarksTheRecordSavesItOpensTheStoreAndThePopupNeverReturns) {
    vel::Settings::Current().Set("storeAddress", "https://store.example/app/");
    Open();
    CompleteUntilCount(5);
    ASSERT_TRUE(PopupShown());
    Run(0.5);
    int level = record().currentLevel;

    Tap(Part("RatePopup/Card/ButtonRate"));
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(record().isRate);
    EXPECT_EQ(record().currentLevel, level);
    std::vector<std::string> urls = vel::Application::openedUrls();
    ASSERT_EQ(urls.size(), 1u);
    // The identifier is appended directly, so the configured address has to bring its own closing
    // slash.
    EXPECT_EQ(urls[0], "https://store.example/app/" + vel::Application::identifier());
    std::vector<std::string> starts = StartsOf(level == 1 ? "01" : "02");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.back(), "00");

    // A new process reads the record from storage.
    GameManager::Instance()->dataCreatePlayer.reset();
    GameManager::Instance()->LoadPlayerCreated();
    EXPECT_TRUE(record().isRate);

    // Passes count 10 on the way: the next CompleteOne asserts that no popup is up there, and the
    // line below checks 15.
    CompleteUntilCount(15);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(ShopRateTest, ThePopupOverTheLevelInJapanese) {
    Korvel::Localization::Localization::Current().set_localCultureInfo(
        Korvel::Localization::Locale::GetCultureInfoByLanguage(SystemLanguage::Japanese));
    Open();
    // Posted on the level manager, so the popup comes up at once, whatever the level count is.
    EventDispatcherExtension::PostEvent(&levels(), EventID::ShowRate);
    Run(0.5);
    EXPECT_EQ(Part("RatePopup/Card/Title").GetComponent<vel::Label>()->text,
              "Velmoraを楽しんでいますか？評価してください！");
    Shot("rate-popup-ja.png");
}

}  // namespace
}  // namespace play_test
