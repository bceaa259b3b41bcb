/*
 * Maps each language to its names for fonts, line breaking and shaping through one constant table,
 * and parses tags back into languages. The accessors go through Info, which throws for a value
 * outside the table; FindTextLanguage reports an unknown tag as an empty result, and
 * TextLanguageFromTag turns that into an exception.
 */
#include "platform/text/TextLanguage.h"

#include <stdexcept>
#include <string>

namespace vel {
namespace {

struct LanguageInfo {
    TextLanguage language;
    std::string_view tag, fontconfigLang, icuLocale, script;
};

// Rows are found by searching, so their order does not matter to Info. The script tags must agree
// with those the font library derives from characters: kana and Han both give "Hani" there, as for
// Japanese here. The views point to string literals and stay valid for the whole program.
constexpr std::array<LanguageInfo, 12> kInfo = {{
    {TextLanguage::English, "en", "en", "en", "Latn"},
    {TextLanguage::French, "fr", "fr", "fr", "Latn"},
    {TextLanguage::Japanese, "ja", "ja", "ja@lb=strict", "Hani"},
    {TextLanguage::Korean, "ko", "ko", "ko", "Hang"},
    {TextLanguage::SimplifiedChinese, "zh-cn", "zh-cn", "zh_CN", "Hani"},
    {TextLanguage::TraditionalChinese, "zh-tw", "zh-tw", "zh_TW", "Hani"},
    {TextLanguage::Russian, "ru", "ru", "ru", "Cyrl"},
    {TextLanguage::Portuguese, "pt", "pt", "pt", "Latn"},
    {TextLanguage::Indonesian, "id", "id", "id", "Latn"},
    {TextLanguage::Spanish, "es", "es", "es", "Latn"},
    {TextLanguage::Vietnamese, "vi", "vi", "vi", "Latn"},
    {TextLanguage::Thai, "th", "th", "th", "Thai"},
}};

const LanguageInfo& Info(TextLanguage language) {
    for (const auto& info : kInfo)
        if (info.language == language) return info;
    throw std::invalid_argument("text language: value " + std::to_string(static_cast<int>(language)) + " is not one of the twelve");
}

// Folds ASCII only and ignores the C locale, so "ZH_CN" compares equal to "zh-cn".
char Fold(char c) { return c == '_' ? '-' : (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whole tags must match, not prefixes: "zh" does not find "zh-cn", nor "en-US" "en".
bool SameTag(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

}  // namespace

std::string_view LanguageTag(TextLanguage language) { return Info(language).tag; }
std::string_view FontconfigLang(TextLanguage language) { return Info(language).fontconfigLang; }
std::string_view IcuLocale(TextLanguage language) { return Info(language).icuLocale; }
std::string_view ScriptTag(TextLanguage language) { return Info(language).script; }

bool IsCjk(TextLanguage language) {
    return language == TextLanguage::Japanese || language == TextLanguage::Korean ||
           language == TextLanguage::SimplifiedChinese || language == TextLanguage::TraditionalChinese;
}

std::optional<TextLanguage> FindTextLanguage(std::string_view tag) {
    for (const auto& info : kInfo)
        if (SameTag(info.tag, tag)) return info.language;
    return std::nullopt;
}

TextLanguage TextLanguageFromTag(std::string_view tag) {
    if (auto language = FindTextLanguage(tag)) return *language;
    std::string known;
    // The separator is left out before the first tag, giving "en, fr, ja" and so on.
    for (const auto& info : kInfo) known += (known.empty() ? "" : ", ") + std::string(info.tag);
    throw std::invalid_argument("text language: unknown tag \"" + std::string(tag) + "\" (known: " + known + ")");
}

}  // namespace vel
