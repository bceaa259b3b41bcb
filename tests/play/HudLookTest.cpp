// Pictures of the HUD and the window for people to look at (beside the test executable), with
// checks of what must be on them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>

#include "platform/app/PassPhrase.h"
#include "platform/app/Settings.h"
#include "play/HudTestSupport.h"
#include "frame/UtilityGame.h"
#include "screens/Locale.h"
#include "screens/Localization.h"

namespace play_test {
namespace {

// Puts the HUD and the end window into chosen states, saves a picture of each and checks a few
// facts that the picture relies on. The language cases set the culture, open the scene and take
// one picture with many coins and one with few; the two files are read back as raw bytes and must
// differ. The last test walks one scene through the hint panel, the debug panel and both modes of
// the window, clearing each away before the next.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The name ends up in both the test's name and the picture's file name, so it must be unique and
// fit for both.
struct LookLanguage {
    const char* name;
    SystemLanguage language;
    const char* caption;
};
void PrintTo(const LookLanguage& l, std::ostream* out) { *out << l.name; }

class HudLanguageLookTest : public HudTest, public ::testing::WithParamInterface<LookLanguage> {};

TEST_P(HudLanguageLookTest, TheHudInCoinModeAndInVideoMode) {
    const LookLanguage& look = GetParam();
    // The culture is set before the scene opens, so the captions are already in this language when
    // they are first read.
    Korvel::Localization::Localization::Current().set_localCultureInfo(
        Korvel::Localization::Locale::GetCultureInfoByLanguage(look.language));
    Open();
    SetCoins(1250);
    Run(0.1);
    EXPECT_EQ(hud().textLevel->text, look.caption);
    EXPECT_EQ(hud().textCoin->text, UtilityGame::ConvertKMT(1250));
    std::string coins = Shot(std::string("hud-coin-mode-") + look.name + ".png");
    SetCoins(10);
    Run(0.1);
    EXPECT_TRUE(Shown("Hint/VideoBadge"));
    std::string video = Shot(std::string("hud-video-mode-") + look.name + ".png");
    EXPECT_NE(FileBytes(coins), FileBytes(video)) << "the badges change what the player sees";
    EXPECT_EQ(Errors(), 0u);
}
INSTANTIATE_TEST_SUITE_P(Languages, HudLanguageLookTest,
                         ::testing::Values(LookLanguage{"en", SystemLanguage::English, "Level 1"},
                                           LookLanguage{"ja", SystemLanguage::Japanese, "レベル 1"},
                                           LookLanguage{"th", SystemLanguage::Thai, "ด่าน 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

using HudLookTest = HudTest;

TEST_F(HudLookTest, TheHintPanelTheDebugPanelAndTheWindowInBothModes) {
    Open();
    SetCoins(120);
    Tap("Hint");
    ASSERT_TRUE(Shown("HintPanel"));
    Shot("hud-hint-panel.png");
    Tap("HintPanel/Close");
    EXPECT_FALSE(Shown("HintPanel"));

    for (int i = 0; i < 5; ++i) Tap("TopBar/DebugArea");
    ASSERT_TRUE(Shown("Cheat"));
    Shot("hud-debug-panel.png");
    // The scene is already open here, so this works only because the hash is looked up when a
    // phrase is entered.
    vel::Settings::Current().Set("debugPassPhraseHash", vel::HashPassPhrase("velmora2026ab"));
    hud().ifPassword->set_text("velmora2026ab");
    hud().EnterPassword();
    ASSERT_TRUE(Shown("Cheat/Card/Languages"));
    Shot("hud-debug-panel-unlocked.png");
    // Nothing else closes the panel in time: its own reset takes two minutes, and it would still
    // be up in the window's pictures.
    hud().cheat->SetActive(false);

    TapAt({200, 170});  // the test level's win button
    Run(1.6);           // the mark has appeared; the pointer is on its way
    ASSERT_TRUE(window().gameObject().activeInHierarchy());
    Shot("window-win.png");
    EXPECT_NE(EndGameWindow::WrapAngle(window().arrow->transform().localEulerAngles().z), 0);

    // The win is left unclaimed: the window is hidden by hand and level 1 loaded again, so that
    // the same window can open for a loss.
    window().gameObject().SetActive(false);
    levels().LoadLevel(1);
    Run(0.1);
    TapAt({520, 170});  // the lose button
    Run(0.5);
    ASSERT_FALSE(window().isWin());
    Shot("window-lose.png");
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace play_test
