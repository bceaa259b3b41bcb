#include <string>

#include <gtest/gtest.h>

#include "screens/Localization.h"
#include "screens/StartupLanguage.h"
#include "support/EngineFixture.h"

using namespace Korvel::Localization;

namespace {
class LocalizationStartupTest : public vel::test::EngineTest {};
}  // namespace

TEST_F(LocalizationStartupTest, StoredChoiceElseDeviceLanguageWithTheWarningsItDeserves) {
    struct Case {
        const char* setting;
        SystemLanguage device;
        const char* culture;
        const char* warning;  // the one warning expected, or null for none
    };
    const Case cases[] = {
        {"", SystemLanguage::French, "fr", nullptr},
        {"", SystemLanguage::Chinese, "zh-CN", nullptr},
        {"", SystemLanguage::ChineseSimplified, "zh-CN", nullptr},
        {"", SystemLanguage::ChineseTraditional, "zh-TW", nullptr},
        {"Spanish", SystemLanguage::English, "es", nullptr},
        {"ChineseTraditional", SystemLanguage::Thai, "zh-TW", nullptr},
        {"", SystemLanguage::Unknown, "en", "The system language of this application is Unknown"},
        {"", SystemLanguage::German, "en", "has no texts: German (de)"},
        {"", SystemLanguage::Arabic, "en", "has no texts: Arabic (ar)"},
        {"Italian", SystemLanguage::Korean, "en", "has no texts: Italian (it)"},
        {"Klingon", SystemLanguage::Japanese, "ja", "LanguageSetting \"Klingon\" names no language"},
        {"34", SystemLanguage::Vietnamese, "vi", "LanguageSetting \"34\" names no language"},
    };
    for (const auto& c : cases) {
        vel::ScopedLogCapture capture;
        EXPECT_EQ(StartupCulture(c.setting, c.device).name(), c.culture) << c.setting << "/" << SystemLanguageName(c.device);
        EXPECT_EQ(capture.Count(vel::LogLevel::Warning), c.warning ? 1u : 0u) << c.setting << "/" << SystemLanguageName(c.device);
        if (c.warning) {
            EXPECT_EQ(capture.Count(vel::LogLevel::Warning, c.warning), 1u) << c.warning;
        }
    }
}

TEST_F(LocalizationStartupTest, GermanDeviceReadsTheEnglishTexts) {
    Localization& localization = Localization::Current();
    localization.set_localCultureInfo(CultureInfo("fr"));
    EXPECT_EQ(ApplyStartupLanguage(localization, "", SystemLanguage::German).name(), "en");
    EXPECT_EQ(localization.localCultureInfo().name(), "en");
    EXPECT_EQ(localization.Get("localize", "level"), "Level");
    EXPECT_EQ(log().Count(vel::LogLevel::Warning), 1u);
}

TEST_F(LocalizationStartupTest, ApplyingTheCurrentLanguageChangesNothing) {
    Localization& localization = Localization::Current();
    EXPECT_EQ(localization.Get("localize", "level"), "Level");
    int changes = 0;
    localization.CultureInfoChanged().Add([&](Localization&, const EventArgs&) { ++changes; });

    ApplyStartupLanguage(localization, "English", SystemLanguage::Thai);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(localization.provider().loaded().size(), 1u);  // the loaded texts stay

    ApplyStartupLanguage(localization, "Spanish", SystemLanguage::Thai);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(localization.Get("localize", "level"), "Nivel");
}
