/*
 * Checks, with one table of cases, how a locale value such as "pt_BR" is mapped to a
 * SystemLanguage.
 */
#include <gtest/gtest.h>

#include "screens/DeviceLanguage.h"

TEST(LocalizationDeviceLanguage, LocaleValuesMapToDeviceLanguages) {
    struct Case {
        const char* value;
        SystemLanguage language;
    };
    // The encoding after the dot, the modifier after "@" and letter case do not matter. For
    // Chinese a script subtag wins over the region: "zh_Hans_HK" is simplified although "zh_HK" is
    // traditional, and "zh" alone is simplified. The older codes "in" and "iw" work for Indonesian
    // and Hebrew. Values that name no known language give Unknown instead of a default.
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
    // The quotes keep the empty value visible in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(SystemLanguageFromLocale(c.value), c.language) << '"' << c.value << '"';
}
