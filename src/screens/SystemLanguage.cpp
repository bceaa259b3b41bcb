/*
 * Converts both ways through kSystemLanguageNames: value to name by position, name to value by a
 * case-sensitive search.
 */
#include "screens/SystemLanguage.h"

std::string_view SystemLanguageName(SystemLanguage language) {
    // A negative value becomes a huge index, so the single bound check below covers both ends.
    const auto index = static_cast<std::size_t>(language);
    if (index >= kSystemLanguageNames.size()) return "Unknown";
    return kSystemLanguageNames[index].first;
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    for (const auto& [valueName, value] : kSystemLanguageNames)
        if (valueName == name) return value;
    return std::nullopt;
}
