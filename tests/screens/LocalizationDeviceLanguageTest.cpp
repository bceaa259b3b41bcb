#include <map>
#include <string>

#include <gtest/gtest.h>

#include "screens/DeviceLanguage.h"

TEST(LocalizationDeviceLanguage, LocaleValuesMapToDeviceLanguages) {
    struct Case {
        const char* value;
        SystemLanguage language;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", SystemLanguage::French},
        {"en_US.UTF-8", SystemLanguage::English},
        {"pt_BR", SystemLanguage::Portuguese},
        {"de_DE@euro", SystemLanguage::German},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh_Hans_HK", SystemLanguage::ChineseSimplified},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"id_ID", SystemLanguage::Indonesian},
        {"in_ID", SystemLanguage::Indonesian},
        {"es_MX.UTF-8", SystemLanguage::Spanish},
        {"vi_VN", SystemLanguage::Vietnamese},
        {"th_TH.TIS-620", SystemLanguage::Thai},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"iw_IL", SystemLanguage::Hebrew},
        {"FR_fr", SystemLanguage::French},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"e1_US", SystemLanguage::Unknown},
        {"_US", SystemLanguage::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemLanguageFromLocale(c.value), c.language) << '"' << c.value << '"';
}

TEST(LocalizationDeviceLanguage, EnvironmentIsReadInTheLibraryOrder) {
    struct Case {
        std::map<std::string, std::string> env;
        SystemLanguage language;
    };
    const Case cases[] = {
        {{{"LANG", "th_TH.UTF-8"}}, SystemLanguage::Thai},
        {{{"LANG", "th_TH.UTF-8"}, {"LC_MESSAGES", "ko_KR"}}, SystemLanguage::Korean},
        {{{"LANG", "th_TH"}, {"LC_MESSAGES", "ko_KR"}, {"LC_ALL", "vi_VN"}}, SystemLanguage::Vietnamese},
        {{{"LANG", "th_TH"}, {"LC_ALL", ""}}, SystemLanguage::Thai},  // empty counts as unset
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR"}}, SystemLanguage::Unknown},
        {{}, SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        const auto getenv = [&c](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(DeviceLanguageFromEnvironment(getenv), c.language) << SystemLanguageName(c.language);
    }
}
