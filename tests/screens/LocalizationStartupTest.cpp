/*
 * Checks how the language of a run is chosen at start-up from an override, a stored setting and
 * the device's language, and which warnings the choice logs. Two tests are tables: one hands all
 * three inputs straight to StartupCulture, the other maps names to languages through
 * TextLanguageByName. The remaining tests call ApplyStartupLanguage on the current Localization
 * and pass in just the stored setting; there the device's language comes from LC_ALL and the
 * override from vel::Application. They read the culture or a text back afterwards to see whether
 * the choice took effect.
 */
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "screens/Localization.h"
#include "screens/StartupLanguage.h"
#include "support/EngineFixture.h"

using namespace Korvel::Localization;

namespace {
class LocalizationStartupTest : public vel::test::EngineTest {};

/// Sets LC_ALL (the first locale variable read) for one test and puts the old value back.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* value) {
        // getenv returns a pointer into the environment, which a later setenv may invalidate, so
        // the old value is copied before LC_ALL is replaced.
        if (const char* old = std::getenv("LC_ALL")) old_ = old;
        ::setenv("LC_ALL", value, 1);
    }
    ~ScopedLocale() {
        if (old_) ::setenv("LC_ALL", old_->c_str(), 1);
        else ::unsetenv("LC_ALL");
    }

private:
    // Empty when LC_ALL was not set at all. That differs from being set to an empty string, so the
    // destructor unsets the variable in that case.
    std::optional<std::string> old_;
};
}  // namespace

TEST_F(LocalizationStartupTest, OverrideThenStoredChoiceThenDeviceLanguageWithTheWarningsTheyDeserve) {
    struct Case {
        const char* override;
        const char* setting;
        SystemLanguage device;
        const char* culture;
        const char* warning;  // the one warning expected, or null for none
    };
    // A choice that cannot be used falls through in different ways. A stored name that is no
    // language ("Klingon", or the number "34") leaves the decision to the device, so Japanese
    // gives "ja". A stored language without texts ends at English instead: "Italian" on a Korean
    // device gives "en", not "ko". An override without texts gives way to the next source, so "de"
    // with "Spanish" stored gives "es".
    const Case cases[] = {
        {"", "", SystemLanguage::French, "fr", nullptr},
        {"", "", SystemLanguage::Chinese, "zh-CN", nullptr},
        {"", "", SystemLanguage::ChineseSimplified, "zh-CN", nullptr},
        {"", "", SystemLanguage::ChineseTraditional, "zh-TW", nullptr},
        {"", "Spanish", SystemLanguage::English, "es", nullptr},
        {"", "ChineseTraditional", SystemLanguage::Thai, "zh-TW", nullptr},
        {"", "", SystemLanguage::Unknown, "en", "The system language of this application is Unknown"},
        {"", "", SystemLanguage::German, "en", "has no texts: German (de)"},
        {"", "", SystemLanguage::Arabic, "en", "has no texts: Arabic (ar)"},
        {"", "Italian", SystemLanguage::Korean, "en", "has no texts: Italian (it)"},
        {"", "Klingon", SystemLanguage::Japanese, "ja", "LanguageSetting \"Klingon\" names no language"},
        {"", "34", SystemLanguage::Vietnamese, "vi", "LanguageSetting \"34\" names no language"},
        // The run's language comes before the player's choice and the device's.
        {"zhtw", "Spanish", SystemLanguage::French, "zh-TW", nullptr},
        {"ja", "", SystemLanguage::Unknown, "ja", nullptr},
        {"pt_BR.UTF-8", "Thai", SystemLanguage::Thai, "pt", nullptr},
        {"de", "Spanish", SystemLanguage::French, "es", "\"de\" is not one of the game's languages"},
        {"xx", "", SystemLanguage::Korean, "ko", "\"xx\" is not one of the game's languages"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.override) + "/" + c.setting + "/" + std::string(SystemLanguageName(c.device)));
        // A new capture for each row keeps the warnings of earlier rows out of this row's counts.
        vel::ScopedLogCapture capture;
        EXPECT_EQ(StartupCulture(c.override, c.setting, c.device).name(), c.culture);
        // This counts warnings of whatever text; the check below then looks for the expected text.
        // Both are needed to prove that there was one warning and that it was the right one.
        EXPECT_EQ(capture.Count(vel::LogLevel::Warning), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_EQ(capture.Count(vel::LogLevel::Warning, c.warning), 1u) << c.warning;
        }
    }
}

TEST_F(LocalizationStartupTest, LanguageNamesAreTextFoldersOrTagsOfTheTwelve) {
    struct Case { const char* name; std::optional<SystemLanguage> language; };
    // Case does not matter ("ZHTW"), '-' and '_' both separate, and an encoding suffix is ignored
    // ("ja_JP.UTF-8"). "in" is the old language code for Indonesian. "English" is refused here
    // although the stored setting uses that form, because the two kinds of name are read by
    // different rules.
    const Case cases[] = {
        {"en", SystemLanguage::English},       {"es", SystemLanguage::Spanish},
        {"fr", SystemLanguage::French},        {"id", SystemLanguage::Indonesian},
        {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
        {"pt", SystemLanguage::Portuguese},    {"ru", SystemLanguage::Russian},
        {"th", SystemLanguage::Thai},          {"vi", SystemLanguage::Vietnamese},
        {"zhcn", SystemLanguage::ChineseSimplified}, {"zhtw", SystemLanguage::ChineseTraditional},
        {"ZHTW", SystemLanguage::ChineseTraditional}, {"zh-CN", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional}, {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh", SystemLanguage::ChineseSimplified},     {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"in_ID", SystemLanguage::Indonesian},
        {"xx", std::nullopt}, {"de", std::nullopt}, {"de_DE", std::nullopt}, {"English", std::nullopt},
        {"", std::nullopt},   {"zh-XX-YY-ZZ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLanguageByName(c.name), c.language);
        // The two functions must agree: a refusal text is empty exactly when the name gives a
        // language.
        EXPECT_EQ(TextLanguageRefusal(c.name).empty(), c.language.has_value());
    }
    EXPECT_NE(TextLanguageRefusal("xx").find("en fr ja ko zhcn zhtw ru pt id es vi th"), std::string::npos)
        << TextLanguageRefusal("xx");
}

TEST_F(LocalizationStartupTest, GermanDeviceReadsTheEnglishTexts) {
    ScopedLocale german("de_DE.UTF-8");
    Localization& localization = Localization::Current();
    // Starts from French, so that ending at "en" shows the call changed the culture and did not
    // merely leave English in place.
    localization.set_localCultureInfo(CultureInfo("fr"));
    EXPECT_EQ(ApplyStartupLanguage(localization, "").name(), "en");
    EXPECT_EQ(localization.localCultureInfo().name(), "en");
    EXPECT_EQ(localization.Get("localize", "level"), "Level");
    EXPECT_EQ(log().Count(vel::LogLevel::Warning), 1u);
}

TEST_F(LocalizationStartupTest, TheRunsLanguageWinsOverTheStoredOneAndIsNotStored) {
    ScopedLocale thai("th_TH.UTF-8");
    Localization& localization = Localization::Current();
    // No override is set yet, so the stored Spanish beats the Thai device. This is the baseline
    // for the next call, which differs from it just by the override.
    EXPECT_EQ(ApplyStartupLanguage(localization, "Spanish").name(), "es");
    vel::Application::SetLanguageOverride("ko");
    EXPECT_EQ(ApplyStartupLanguage(localization, "Spanish").name(), "ko");
    EXPECT_EQ(localization.Get("localize", "level"), "레벨");
    // With the override cleared and no stored choice, the device's language is next, so
    // "th_TH.UTF-8" gives "th". Had the earlier call kept Korean as the player's choice, "ko"
    // would come back here.
    vel::Application::SetLanguageOverride("");
    EXPECT_EQ(ApplyStartupLanguage(localization, "").name(), "th");
}

TEST_F(LocalizationStartupTest, ApplyingTheCurrentLanguageChangesNothing) {
    Localization& localization = Localization::Current();
    // This read loads the English texts before the listener is added. It also shows that the test
    // starts in English, without which applying "English" below would be a real change.
    EXPECT_EQ(localization.Get("localize", "level"), "Level");
    int changes = 0;
    localization.CultureInfoChanged().Add([&](Localization&, const EventArgs&) { ++changes; });

    ApplyStartupLanguage(localization, "English");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(localization.provider().loaded().size(), 1u);  // the loaded texts stay

    ApplyStartupLanguage(localization, "Spanish");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(localization.Get("localize", "level"), "Nivel");
}
