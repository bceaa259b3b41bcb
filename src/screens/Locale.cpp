/*
 * Maps device languages to cultures through one fixed table, built on first use and shared by the
 * lookup and the language list. A lookup that finds no culture logs a warning and returns the
 * caller's fallback, so it always yields a culture.
 */
#include "screens/Locale.h"

#include "platform/core/Log.h"

namespace Korvel::Localization {

// The function-local static is built on the first call and then kept, so callers may hold the
// reference, and static initializers elsewhere can call this without depending on initialization
// order.
const CultureInfo& Locale::DefaultCultureInfo() {
    static const CultureInfo english("en");
    return english;
}

// Several languages may share a culture: Chinese and ChineseSimplified both give "zh-CN", while
// ChineseTraditional gives "zh-TW". A culture therefore can't be turned back into one language.
const std::map<SystemLanguage, CultureInfo>& Locale::Languages() {
    using L = SystemLanguage;
    static const std::map<SystemLanguage, CultureInfo> table{
        {L::Afrikaans, CultureInfo("af")},     {L::Arabic, CultureInfo("ar")},
        {L::Basque, CultureInfo("eu")},        {L::Belarusian, CultureInfo("be")},
        {L::Bulgarian, CultureInfo("bg")},     {L::Catalan, CultureInfo("ca")},
        {L::Chinese, CultureInfo("zh-CN")},    {L::Czech, CultureInfo("cs")},
        {L::Danish, CultureInfo("da")},        {L::Dutch, CultureInfo("nl")},
        {L::English, CultureInfo("en")},       {L::Estonian, CultureInfo("et")},
        {L::Faroese, CultureInfo("fo")},       {L::Finnish, CultureInfo("fi")},
        {L::French, CultureInfo("fr")},        {L::German, CultureInfo("de")},
        {L::Greek, CultureInfo("el")},         {L::Hebrew, CultureInfo("he")},
        {L::Hungarian, CultureInfo("hu")},     {L::Icelandic, CultureInfo("is")},
        {L::Indonesian, CultureInfo("id")},    {L::Italian, CultureInfo("it")},
        {L::Japanese, CultureInfo("ja")},      {L::Korean, CultureInfo("ko")},
        {L::Latvian, CultureInfo("lv")},       {L::Lithuanian, CultureInfo("lt")},
        {L::Norwegian, CultureInfo("no")},     {L::Polish, CultureInfo("pl")},
        {L::Portuguese, CultureInfo("pt")},    {L::Romanian, CultureInfo("ro")},
        {L::Russian, CultureInfo("ru")},       {L::SerboCroatian, CultureInfo("hr")},
        {L::Slovak, CultureInfo("sk")},        {L::Slovenian, CultureInfo("sl")},
        {L::Spanish, CultureInfo("es")},       {L::Swedish, CultureInfo("sv")},
        {L::Thai, CultureInfo("th")},          {L::Turkish, CultureInfo("tr")},
        {L::Ukrainian, CultureInfo("uk")},     {L::Vietnamese, CultureInfo("vi")},
        {L::ChineseSimplified, CultureInfo("zh-CN")}, {L::ChineseTraditional, CultureInfo("zh-TW")},
    };
    return table;
}

CultureInfo Locale::GetCultureInfoByLanguage(SystemLanguage language, const CultureInfo& defaultValue) {
    // Unknown is tested before the lookup so that it gets its own warning text; the result is the
    // same fallback as for a language without a row. With the default culture as fallback, Unknown
    // gives "en".
    if (language == SystemLanguage::Unknown) {
        vel::Log::Warning("The system language of this application is Unknown");
        return defaultValue;
    }
    const auto& table = Languages();
    if (const auto it = table.find(language); it != table.end()) return it->second;
    vel::Log::Warning("The system language of this application cannot be found!");
    return defaultValue;
}

std::vector<SystemLanguage> Locale::SupportLanguages() {
    std::vector<SystemLanguage> out;
    // std::map iterates in key order, which is what makes the list follow the enum's numeric
    // values.
    for (const auto& entry : Languages()) out.push_back(entry.first);
    return out;
}

}  // namespace Korvel::Localization
