// A language change as a tester makes it: the debug panel's language button reloads "Home",
// whose start-up runs again and opens the same level in the new language, losing nothing, even
// in a run that --lang started in another language.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/app/Application.h"
#include "platform/app/PassPhrase.h"
#include "platform/app/PlayerPrefs.h"
#include "play/HudTestSupport.h"
#include "screens/Localization.h"

namespace play_test {
namespace {

class StartupLanguageChangeTest : public HudTest {
protected:
    /// Opens "Home" as the executable does and runs until the play scene shows its level.
    void StartFromHome() {
        ASSERT_TRUE(vel::SceneManager::LoadScene("Home"));
        Run(1.0 / 60);
        // Lets the analytics check answer before start-up's second frame reports to it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(RunUntilPlaying());
    }
    bool RunUntilPlaying() {
        for (int i = 0; i < 60; ++i) {
            if (vel::SceneManager::GetActiveScene().name == "ModePlay" && !LevelManager::IsNull() &&
                levels().currentLevel && levels().uiPanelControl)
                break;
            Run(1.0 / 60);
        }
        Run(0.5);
        return vel::SceneManager::GetActiveScene().name == "ModePlay" && levels().currentLevel;
    }
    std::string Caption() { return Part("TopBar/Caption").GetComponent<vel::Label>()->text; }
};

TEST_F(StartupLanguageChangeTest, TheDebugPanelsLanguageButtonComesBackAtTheSameLevelInTheNewLanguage) {
    vel::Settings::Current().Set("debugPassPhraseHash", vel::HashPassPhrase("velvet moon"));
    vel::PlayerPrefs::SetString("LanguageSetting", "English");
    vel::Application::SetLanguageOverride("ja");  // --lang ja: first for this run's start, stored nowhere
    StartFromHome();
    EXPECT_EQ(Caption(), "レベル 1");
    EXPECT_EQ(vel::PlayerPrefs::GetString("LanguageSetting"), "English");
    SetCoins(250);  // saved with the wallet
    const std::int32_t saved = record().gameCount;
    Tap("Retry");  // the level loads again: one more game, counted but not saved
    Run(1.0);
    const std::int32_t games = record().gameCount;
    ASSERT_EQ(games, saved + 1);

    for (int i = 0; i < 5; ++i) Tap("TopBar/DebugArea");
    ASSERT_TRUE(Part("Cheat").activeSelf());
    Tap("Cheat/Card/Password/Field");
    auto typing = std::make_shared<vel::ScriptedInput>();
    typing->Type("velvet moon");
    engine().input().Play(typing);
    Run(3.0 / 60);
    Tap("Cheat/Card/Password/Confirm");
    ASSERT_TRUE(Part("Cheat/Card/Languages").activeSelf()) << "the pass phrase was not accepted";
    Tap("Cheat/Card/Languages/French");

    // The reload follows the player's pick, not --lang.
    ASSERT_TRUE(RunUntilPlaying());
    EXPECT_EQ(Korvel::Localization::Localization::Current().localCultureInfo().name(), "fr");
    EXPECT_EQ(vel::PlayerPrefs::GetString("LanguageSetting"), "French");
    EXPECT_EQ(Caption(), "Niveau 1");
    EXPECT_EQ(record().currentLevel, 1);
    EXPECT_EQ(Coins(), 250);
    // The reload saved the live record first: this level load counts on from the unsaved count.
    EXPECT_EQ(record().gameCount, games + 1);
    EXPECT_EQ(Errors(), 0u);
    vel::SaveSceneScreenshot(engine(), vel::test::OutputPath("startup-language-change-fr.png").string());
}

}  // namespace
}  // namespace play_test
