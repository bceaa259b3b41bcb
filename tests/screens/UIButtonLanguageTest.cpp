// The language buttons as the player uses them: what each shows, what a click stores, and the
// reload of "Home" that follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../analytics/TrackingTestSupport.h"
#include "frame/GameManager.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/Localization.h"
#include "screens/SoundManager.h"
#include "screens/UIButtonLanguage.h"
#include "support/EngineFixture.h"

using Korvel::Localization::CultureInfo;
using Korvel::Localization::Localization;

namespace {

class UIButtonLanguageTest : public vel::test::EngineTest {
protected:
    // Adds the scene before a test can click a button, since a click loads "Home". The listener is
    // added last and counts the culture changes from then on.
    UIButtonLanguageTest() {
        // A "Home" whose caption localizes itself, standing in for the start-up scene.
        const std::filesystem::path root = engine().dataDir() / "assets";
        std::filesystem::create_directories(root / "Scenes");
        std::ofstream(root / "Scenes" / "Home.json") << R"({"name": "Home", "objects": [
            {"name": "Caption", "components": [{"type": "vel.Label"}, {"type": "LocalizeHelper", "fields": {"Key": "level"}}]}
        ]})";
        engine().AddAssetRoot(root, true);
        GameManager::Instance()->localization = &Localization::Current();  // as the start-up scene does
        Localization::Current().CultureInfoChanged().Add([this](Localization&, const auto&) { ++changes; });
    }

    // Builds a button by hand with its own image and label. Init comes last because it fills the
    // label and picks the sprite, so the fields it works with must be set by then.
    UIButtonLanguage& Button(const std::string& name, SystemLanguage language) {
        vel::GameObject& object = engine().CreateObject(std::string(SystemLanguageName(language)));
        auto& button = object.AddComponent<UIButtonLanguage>();
        button.nonSelect = {"Sprites/LanguageOff"};
        button.select = {"Sprites/LanguageOn"};
        button.buttonImage = &engine().CreateObject("Image", &object.transform()).AddComponent<vel::Image>();
        button.textLabel = &engine().CreateObject("Text", &object.transform()).AddComponent<vel::Label>();
        button.Init(name, language);
        return button;
    }
    /// Frames until "Home" is the active scene and has started; false after two seconds of frames.
    bool HomeLoaded() {
        // The load finishes some frames after the click, so this waits for it, but for 120 frames
        // at most so that a failed load cannot hang the test. The extra tick lets the new scene's
        // components start, without which the caption might not be localized yet.
        for (int i = 0; i < 120 && vel::SceneManager::GetActiveScene().name != "Home"; ++i) engine().Tick();
        engine().Tick();
        return vel::SceneManager::GetActiveScene().name == "Home";
    }
    /// The setting as a fresh read of the store's file finds it.
    std::string StoredOnDisk() {
        // A second store on the same folder sees just what is in the file and not values that the
        // running game still holds in memory. The default text tells a missing key from an empty
        // value.
        vel::PrefStore fresh(engine().dataDir());
        return fresh.GetString(UIButtonLanguage::kLanguageSetting, "<absent>");
    }
    std::string Caption() {
        vel::GameObject* caption = engine().Find("Caption");
        // Returns a marker when the object or its label is missing, so a test fails with a
        // readable text and not on a null pointer.
        return caption && caption->GetComponent<vel::Label>() ? caption->GetComponent<vel::Label>()->text : "<none>";
    }

    int changes = 0;
};

TEST_F(UIButtonLanguageTest, EachButtonShowsItsNameInItsScriptAndWhetherItIsCurrent) {
    Localization::Current().set_localCultureInfo(CultureInfo("zh-TW"));
    // Setting the culture above may itself count as a change, so the counter starts again from 0
    // before the buttons are made.
    changes = 0;
    struct Case {
        const char* name;
        SystemLanguage language;
        const char* sprite;
        const char* labelLanguage;
    } cases[] = {
        {"繁體中文", SystemLanguage::ChineseTraditional, "Sprites/LanguageOn", "zh-TW"},
        {"简体中文", SystemLanguage::ChineseSimplified, "Sprites/LanguageOff", "zh-CN"},
        {"English", SystemLanguage::English, "Sprites/LanguageOff", "en"},
        {"ไทย", SystemLanguage::Thai, "Sprites/LanguageOff", "th"},
    };
    for (const Case& c : cases) {
        UIButtonLanguage& button = Button(c.name, c.language);
        EXPECT_EQ(button.buttonImage->sprite.path, c.sprite) << c.name;
        EXPECT_EQ(button.textLabel->text, c.name);
        // The label is tagged with the button's own language and not the current one, so "ไทย"
        // stays "th" while the game runs in Traditional Chinese.
        EXPECT_EQ(button.textLabel->language, c.labelLanguage) << c.name;
    }
    // Creating a button just displays a language; it must not switch to it.
    EXPECT_EQ(changes, 0);
}

TEST_F(UIButtonLanguageTest, PickingTheCurrentLanguageChangesNothingButStillStoresAndReloadsHome) {
    UIButtonLanguage& english = Button("English", SystemLanguage::English);
    english.Click();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Localization::Current().localCultureInfo().name(), "en");
    // Read right after the click with no frame in between, so the setting must have been saved by
    // the click itself and not by a later save.
    EXPECT_EQ(StoredOnDisk(), "English") << "written through at once";
    ASSERT_TRUE(HomeLoaded());
    EXPECT_EQ(Caption(), "Level");
}

TEST_F(UIButtonLanguageTest, PickingAnotherLanguageStoresItsNameAndHomeComesBackInIt) {
    // A second button that is never clicked, so the stored language must come from the clicked
    // button and not from the first one made.
    Button("Français", SystemLanguage::French);
    UIButtonLanguage& korean = Button("한국어", SystemLanguage::Korean);
    korean.Click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Localization::Current().localCultureInfo().name(), "ko");
    EXPECT_EQ(StoredOnDisk(), "Korean") << "the language's name, never its number";
    ASSERT_TRUE(HomeLoaded());
    EXPECT_EQ(Caption(), "레벨") << "the reloaded scene's label reads the new language's file";
}

TEST_F(UIButtonLanguageTest, AClickSoundsFirstThenReportsThenActs) {
    BaseTracking& tracking = tracking_test::StartTracking();
    // Tracking must be ready before the click, or the report could be missing for a reason that
    // has nothing to do with the order under test.
    ASSERT_TRUE(tracking_test::WaitReady(engine(), tracking));
    UIButtonLanguage& spanish = Button("Español", SystemLanguage::Spanish);
    std::vector<std::string> atChange;
    // This listener runs inside Click at the moment the culture changes. It notes what has
    // happened by then, which turns the order of the steps into a list that can be compared.
    Localization::Current().CultureInfoChanged().Add([&](Localization&, const auto&) {
        if (!Korvel::Sound::SoundManager::UISoundsAudio().empty()) atChange.push_back("sound");
        if (!tracking_test::Events("button_click_language_button").empty()) atChange.push_back("report");
        // The key must still be absent here: the culture changes first and the choice is stored
        // after it.
        if (!vel::PlayerPrefs::HasKey(UIButtonLanguage::kLanguageSetting)) atChange.push_back("not stored yet");
    });
    spanish.Click();
    EXPECT_EQ(atChange, (std::vector<std::string>{"sound", "report", "not stored yet"}));
    EXPECT_EQ(tracking_test::Events("button_click_language_button").size(), 1u);
    // By the end of the click the choice is stored, so the "not stored yet" above was a matter of
    // order and not a save that failed.
    EXPECT_EQ(vel::PlayerPrefs::GetString(UIButtonLanguage::kLanguageSetting), "Spanish");
    EXPECT_TRUE(HomeLoaded());
}

}  // namespace
