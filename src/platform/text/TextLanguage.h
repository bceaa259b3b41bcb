#pragma once
// The twelve languages the game ships, and what each means to fonts, shaping and line breaking.
#include <array>
#include <optional>
#include <string_view>

namespace vel {

enum class TextLanguage {
    English, French, Japanese, Korean, SimplifiedChinese, TraditionalChinese,
    Russian, Portuguese, Indonesian, Spanish, Vietnamese, Thai,
};

inline constexpr std::array<TextLanguage, 12> kTextLanguages = {
    TextLanguage::English, TextLanguage::French, TextLanguage::Japanese, TextLanguage::Korean,
    TextLanguage::SimplifiedChinese, TextLanguage::TraditionalChinese, TextLanguage::Russian,
    TextLanguage::Portuguese, TextLanguage::Indonesian, TextLanguage::Spanish,
    TextLanguage::Vietnamese, TextLanguage::Thai,
};

/// "en", "fr", "ja", "ko", "zh-cn", "zh-tw", "ru", "pt", "id", "es", "vi", "th".
std::string_view LanguageTag(TextLanguage language);
/// Case-insensitive; accepts '_' for '-'. Nothing for an unknown tag.
std::optional<TextLanguage> FindTextLanguage(std::string_view tag);
/// Like FindTextLanguage, but an unknown tag throws std::invalid_argument naming it.
TextLanguage TextLanguageFromTag(std::string_view tag);

/// The language as fontconfig's FC_LANG understands it.
std::string_view FontconfigLang(TextLanguage language);
/// The ICU locale whose line-break rules apply ("th", "zh_TW", ...). Japanese uses the strict
/// rules: no line starts with a small kana or a prolonged sound mark either.
std::string_view IcuLocale(TextLanguage language);
/// ISO 15924 script HarfBuzz shapes the language's own letters with ("Latn", "Thai", ...).
std::string_view ScriptTag(TextLanguage language);
bool IsCjk(TextLanguage language);

}  // namespace vel
