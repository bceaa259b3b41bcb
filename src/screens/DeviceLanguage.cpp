/*
 * Turns a device locale into one of the game's language values. A locale text is parsed first, a
 * parsed locale is checked for a known language, Chinese is settled by script and region, and the
 * other languages are looked up in a fixed table. DeviceLanguage runs the same mapping on the
 * locale the application reports, so the entry points agree on the result.
 */
#include "screens/DeviceLanguage.h"

#include <map>
#include <string>

#include "platform/app/Application.h"

namespace {

/// Language codes (ISO 639-1, plus the old codes some systems still report) to values.
const std::map<std::string, SystemLanguage, std::less<>>& LanguageCodes() {
    // Built on the first call and shared by later ones. Keys are lower case and matched exactly,
    // and Chinese has no row because one code cannot tell its two variants apart.
    static const std::map<std::string, SystemLanguage, std::less<>> codes{
        {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
        {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},    {"nl", SystemLanguage::Dutch},
        {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},  {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},    {"de", SystemLanguage::German},
        {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},    {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},   {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},   {"lt", SystemLanguage::Lithuanian},
        {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
        {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
        {"sr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},   {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},   {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese},
    };
    return codes;
}

/// Taiwan, Hong Kong and Macau write traditional characters.
SystemLanguage ChineseVariant(std::string_view script, std::string_view region) {
    // The script decides before the region: Hant with region CN gives traditional, and an empty
    // script with HK does too. With neither known, as in plain "zh", the result is simplified.
    if (script == "Hant") return SystemLanguage::ChineseTraditional;
    if (script == "Hans") return SystemLanguage::ChineseSimplified;
    if (region == "TW" || region == "HK" || region == "MO") return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
}

}  // namespace

SystemLanguage SystemLanguageFromLocale(const vel::DeviceLocale& locale) {
    if (!locale.known()) return SystemLanguage::Unknown;
    // Must come before the lookup: the table has no "zh" row, so Chinese would otherwise end as
    // Unknown.
    if (locale.language == "zh") return ChineseVariant(locale.script, locale.region);
    const auto& codes = LanguageCodes();
    const auto it = codes.find(locale.language);
    return it == codes.end() ? SystemLanguage::Unknown : it->second;
}

SystemLanguage SystemLanguageFromLocale(std::string_view value) {
    return SystemLanguageFromLocale(vel::DeviceLocale::Parse(std::string(value)));
}

SystemLanguage DeviceLanguage() { return SystemLanguageFromLocale(vel::Application::deviceLocale()); }
