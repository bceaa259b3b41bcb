#pragma once
// Which interface language a start of the game opens in: the run's override (--lang), else the
// player's choice, else the device's.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "screens/CultureInfo.h"
#include "screens/SystemLanguage.h"

namespace Korvel::Localization {
class Localization;
}

/// The device languages that have a text folder, in the order the language list offers them.
inline constexpr std::array<SystemLanguage, 12> kTextLanguages{
    SystemLanguage::English,    SystemLanguage::French,  SystemLanguage::Japanese,
    SystemLanguage::Korean,     SystemLanguage::ChineseSimplified, SystemLanguage::ChineseTraditional,
    SystemLanguage::Russian,    SystemLanguage::Portuguese, SystemLanguage::Indonesian,
    SystemLanguage::Spanish,    SystemLanguage::Vietnamese, SystemLanguage::Thai,
};

/// The offered language that `name` names: its text folder ("zhcn", "ja") or a language tag
/// ("zh-TW", "zh_Hant", "pt_BR.UTF-8"), letter case aside; nothing for any other text, and for a
/// language that is not offered ("de").
std::optional<SystemLanguage> TextLanguageByName(std::string_view name,
                                                 std::span<const SystemLanguage> offered = kTextLanguages);

/// Empty when TextLanguageByName accepts `name`, else why not, listing the folders of the offered languages.
std::string TextLanguageRefusal(std::string_view name, std::span<const SystemLanguage> offered = kTextLanguages);

/// The culture for a start: `languageOverride` when it names an offered language, else
/// `languageSetting` (the stored "LanguageSetting") when it is the exact name of a device
/// language, else `deviceLanguage`. A language whose culture has no texts among `offered` would
/// show "#" keys everywhere, so it gives "en" with one warning, like an unknown one. A bad
/// override or setting is warned about once and passed over.
Korvel::Localization::CultureInfo StartupCulture(std::string_view languageOverride, std::string_view languageSetting,
                                                 SystemLanguage deviceLanguage,
                                                 std::span<const SystemLanguage> offered = kTextLanguages);

/// What a start does: sets `localization` to StartupCulture of the application's language
/// override, `languageSetting` and the device language, and returns it. Stores nothing.
Korvel::Localization::CultureInfo ApplyStartupLanguage(Korvel::Localization::Localization& localization,
                                                       std::string_view languageSetting);
