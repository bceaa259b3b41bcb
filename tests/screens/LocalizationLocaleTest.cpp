/*
 * Checks the table that turns a SystemLanguage into a culture and folder, the fallback for values
 * outside it, the rules for culture names, and the conversion between language names and enum
 * values. Warnings are part of the expected behaviour: a successful lookup logs none, and a
 * fallback logs exactly one. The table tests therefore capture the log for each case.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "screens/CultureInfo.h"
#include "screens/Locale.h"
#include "screens/SystemLanguage.h"

using Korvel::Localization::CultureInfo;
using Korvel::Localization::Locale;

TEST(LocalizationLocale, TableGivesEachLanguageItsCultureAndFolder) {
    struct Case {
        SystemLanguage language;
        const char* culture;
        const char* folder;
    };
    // Languages can share a culture: Chinese and ChineseSimplified both give "zh-CN". The folder
    // is the culture name in lower case without hyphens, so "zh-CN" becomes "zhcn".
    const Case cases[] = {
        {SystemLanguage::English, "en", "en"},
        {SystemLanguage::Chinese, "zh-CN", "zhcn"},
        {SystemLanguage::ChineseSimplified, "zh-CN", "zhcn"},
        {SystemLanguage::ChineseTraditional, "zh-TW", "zhtw"},
        {SystemLanguage::German, "de", "de"},
        {SystemLanguage::SerboCroatian, "hr", "hr"},
        {SystemLanguage::Norwegian, "no", "no"},
        {SystemLanguage::Afrikaans, "af", "af"},
        {SystemLanguage::Spanish, "es", "es"},
        {SystemLanguage::Thai, "th", "th"},
    };
    for (const auto& c : cases) {
        // A new capture in each pass keeps one language's warnings out of the next one's count.
        vel::ScopedLogCapture log;
        const CultureInfo culture = Locale::GetCultureInfoByLanguage(c.language);
        EXPECT_EQ(culture.name(), c.culture) << SystemLanguageName(c.language);
        EXPECT_EQ(culture.folder(), c.folder) << SystemLanguageName(c.language);
        EXPECT_EQ(log.Count(vel::LogLevel::Warning), 0u) << SystemLanguageName(c.language);
    }
    EXPECT_EQ(Locale::Languages().size(), 42u);
    EXPECT_EQ(Locale::SupportLanguages().size(), 42u);
    EXPECT_EQ(Locale::GetCultureInfo(), CultureInfo("en"));
}

TEST(LocalizationLocale, UnknownAndOutOfTableFallBackWithOneWarning) {
    struct Case {
        SystemLanguage language;
        const char* warning;
    };
    // The casts make values that the table has no entry for, one above its range and one below.
    // They get a different warning from Unknown, which is a named value.
    const Case cases[] = {
        {SystemLanguage::Unknown, "The system language of this application is Unknown"},
        {static_cast<SystemLanguage>(77), "The system language of this application cannot be found!"},
        {static_cast<SystemLanguage>(-1), "The system language of this application cannot be found!"},
    };
    for (const auto& c : cases) {
        vel::ScopedLogCapture log;
        EXPECT_EQ(Locale::GetCultureInfoByLanguage(c.language).name(), "en");
        // A second argument replaces English as the fallback, but the warning is logged all the
        // same.
        EXPECT_EQ(Locale::GetCultureInfoByLanguage(c.language, CultureInfo("fr")).name(), "fr");
        EXPECT_EQ(log.Count(vel::LogLevel::Warning, c.warning), 2u) << c.warning;
        // Two lookups give two warnings. Counting again without a text shows that no other warning
        // came with them.
        EXPECT_EQ(log.Count(vel::LogLevel::Warning), 2u);
        EXPECT_FALSE(Locale::IsSupportLanguage(c.language));
    }
    EXPECT_TRUE(Locale::IsSupportLanguage(SystemLanguage::ChineseTraditional));
}

TEST(LocalizationLocale, CultureNamesAreLetterSubtagsOnly) {
    // The folder is derived from the name, so separators, dots, spaces and empty subtags must
    // throw here instead of ending up in a file path.
    for (const char* bad : {"", "-", "en-", "-en", "zh--CN", "../en", "en/x", "e n", "en.json"})
        EXPECT_THROW(CultureInfo{bad}, std::invalid_argument) << '"' << bad << '"';
    EXPECT_EQ(CultureInfo("zh-Hant-TW").folder(), "zhhanttw");
    EXPECT_NE(CultureInfo("zh-CN"), CultureInfo("zh-TW"));
}

TEST(LocalizationLocale, SystemLanguageNamesRoundTripAndNumbersAreNotNames) {
    for (const auto& [name, value] : kSystemLanguageNames) {
        EXPECT_EQ(SystemLanguageName(value), name);
        // This also needs the names to be unique: if two values shared one, parsing it could
        // return only one of them.
        EXPECT_EQ(ParseSystemLanguage(name), value);
    }
    // Pins the number, which would shift if an enumerator were inserted or removed ahead of it.
    EXPECT_EQ(static_cast<int>(SystemLanguage::ChineseTraditional), 41);
    // Names must match exactly, so lower case, a trailing space or a number written as text is
    // refused.
    for (const char* bad : {"", "10", "english", "English ", "Klingon"})
        EXPECT_FALSE(ParseSystemLanguage(bad).has_value()) << bad;
}
