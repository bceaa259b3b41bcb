// The hidden debug panel: the tap counter and its real-time reset, the pass phrase, level jumps
// and the language list.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/app/PassPhrase.h"
#include "platform/app/Settings.h"
#include "platform/core/Time.h"
#include "play/HudTestSupport.h"
#include "screens/Localization.h"
#include "screens/UIButtonLanguage.h"

namespace play_test {
namespace {

// Drives the HUD's hidden debug panel with scripted taps and typed text. The fixture stores the
// hash of a known phrase before a scene opens; five taps then show the panel, and the phrase swaps
// its password section for the level, segment and language sections. The jump cases build on that
// unlocking and check the player's record and the loaded level against a table of typed texts.
constexpr const char* kPhrase = "velmora2026ab";

class HudDebugPanelTest : public HudTest {
protected:
    HudDebugPanelTest() {
        // The root must be added before the scene opens. With it LevelCount() is 12, so 12 is the
        // last level a jump can reach and 13 is refused.
        engine().AddAssetRoot(FixtureRoot() / "twelve");
        vel::Settings::Current().Set("debugPassPhraseHash", vel::HashPassPhrase(kPhrase));
    }
    void TapDebugArea(int times) {
        for (int i = 0; i < times; ++i) Tap("TopBar/DebugArea");
    }
    bool PanelOpen() { return Shown("Cheat"); }
    /// Taps the field, types `text` and confirms, as a tester would.
    void Type(const std::string& field, const std::string& text) {
        Tap(field);
        auto script = std::make_shared<vel::ScriptedInput>();
        script->Type(text);
        engine().input().Play(script);
        Run(2.0 / 60);
    }
    // Needs an open scene and a tap count of zero, and leaves the panel open on its unlocked
    // sections.
    void Unlock() {
        TapDebugArea(5);
        Type("Cheat/Card/Password/Field", kPhrase);
        Tap("Cheat/Card/Password/Confirm");
    }
};

TEST_F(HudDebugPanelTest, TheFifthTapOpensItAndItClosesTwoMinutesOfRealTimeAfterTheLastTap) {
    Open();
    vel::Time::set_timeScale(0);  // the reset runs on real time
    TapDebugArea(4);
    EXPECT_FALSE(PanelOpen());
    TapDebugArea(1);
    EXPECT_TRUE(PanelOpen());
    EXPECT_TRUE(Shown("Cheat/Card/Password"));
    EXPECT_FALSE(Shown("Cheat/Card/SetLevel"));
    EXPECT_FALSE(Shown("Cheat/Card/Segment"));
    EXPECT_FALSE(Shown("Cheat/Card/Languages"));

    Run(100);
    TapDebugArea(1);  // the sixth tap starts the two minutes again
    // By the end of this run 200 s have passed since the fifth tap but only 100 since the sixth.
    // The 21 s below make that 121, just past the limit.
    Run(100);
    EXPECT_TRUE(PanelOpen());
    Run(21);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(hud().countCheat, 0);
    TapDebugArea(4);
    EXPECT_FALSE(PanelOpen()) << "five taps are needed again";
    TapDebugArea(1);
    EXPECT_TRUE(PanelOpen());
}

TEST_F(HudDebugPanelTest, APassPhraseInCapitalsIsAcceptedAndNeverLoggedAWrongOneChangesNothing) {
    Open();
    TapDebugArea(5);
    // As long as the right phrase, with only the last letter different.
    Type("Cheat/Card/Password/Field", "velmora2026ac");
    Tap("Cheat/Card/Password/Confirm");
    EXPECT_TRUE(Shown("Cheat/Card/Password"));
    EXPECT_FALSE(GameManager::Instance()->isTest);

    Type("Cheat/Card/Password/Field", "VELMORA2026AB");
    // Thirteen dots for thirteen characters; had the refused entry stayed in the field, there
    // would be 26.
    EXPECT_EQ(hud().ifPassword->textComponent->text, "•••••••••••••") << "shown as dots";
    Tap("Cheat/Card/Password/Confirm");
    EXPECT_FALSE(Shown("Cheat/Card/Password"));
    EXPECT_TRUE(Shown("Cheat/Card/SetLevel"));
    EXPECT_TRUE(Shown("Cheat/Card/Segment"));
    EXPECT_TRUE(Shown("Cheat/Card/Languages"));
    EXPECT_TRUE(GameManager::Instance()->isTest);
    EXPECT_EQ(hud().ifPassword->text(), "") << "the phrase does not stay in the field";
    // Looks for the phrase as typed, as configured and as refused, so a copy changed to lower case
    // would be caught too.
    EXPECT_EQ(Logged("VELMORA2026AB"), 0u);
    EXPECT_EQ(Logged(kPhrase), 0u);
    EXPECT_EQ(Logged("velmora2026ac"), 0u);
}

struct Jump {
    const char* name;
    const char* typed;
    std::int32_t levelAfter;
    bool panelOpenAfter;
};
void PrintTo(const Jump& j, std::ostream* out) { *out << j.name; }

// Play starts at level 1, so a levelAfter of 1 means no jump. A number out of range still closes
// the panel, while text that is no number leaves it open. 99999999999 is beyond the 32-bit maximum
// of 2147483647.
const Jump kJumps[] = {
    {"twelve", "12", 12, false},       {"zero", "0", 1, false},
    {"thirteen", "13", 1, false},      {"letters", "abc", 1, true},
    {"huge", "99999999999", 1, false}, {"spaced_seven", " 7 ", 7, false},
};

class HudJumpTest : public HudDebugPanelTest, public ::testing::WithParamInterface<Jump> {};

TEST_P(HudJumpTest, AJumpLoadsOnlyALevelThatExists) {
    const Jump& jump = GetParam();
    Open();
    ASSERT_EQ(levels().LevelCount(), 12);
    Unlock();
    vel::GameObject* before = levels().currentLevel.get();
    hud().ifCheat->set_text(jump.typed);
    Tap("Cheat/Card/SetLevel/Confirm");
    EXPECT_EQ(record().currentLevel, jump.levelAfter);
    EXPECT_EQ(PanelOpen(), jump.panelOpenAfter);
    // A refused jump must keep the same level object, not load level 1 afresh.
    EXPECT_EQ(levels().currentLevel.get() != before, jump.levelAfter != 1);
    if (jump.levelAfter != 1) {
        EXPECT_EQ(record().lastLevel, jump.levelAfter);
    }
    EXPECT_EQ(Errors(), 0u);
}
INSTANTIATE_TEST_SUITE_P(Cases, HudJumpTest, ::testing::ValuesIn(kJumps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudDebugPanelTest, TwelveLanguageButtonsNamedWithTheCurrentOneSelected) {
    StartUp();
    // Set between startup and the opening of the play scene, which is why this test does not use
    // Open().
    GameManager::Instance()->localization = &Korvel::Localization::Localization::Current();
    OpenPlay();
    vel::Transform& list = Part("Cheat/Card/Languages").transform();
    ASSERT_EQ(list.childCount(), 12);
    std::vector<std::string> names, selected;
    for (vel::Transform* child : list.children()) {
        names.push_back(child->gameObject().name());
        auto* button = child->gameObject().GetComponent<UIButtonLanguage>();
        ASSERT_NE(button, nullptr);
        if (button->IsSelected()) selected.push_back(button->nameLanguage());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"English", "French", "Japanese", "Korean", "ChineseSimplified",
                                               "ChineseTraditional", "Russian", "Portuguese", "Indonesian", "Spanish",
                                               "Vietnamese", "Thai"}));
    // Comparing the whole list also fails when no button, or more than one, is selected.
    EXPECT_EQ(selected, (std::vector<std::string>{"English"}));
}

}  // namespace
}  // namespace play_test
