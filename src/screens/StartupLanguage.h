#pragma once
// Which interface language a start of the game opens in: the player's choice, else the device's.
#include <array>
#include <span>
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

/// The culture for a start: `languageSetting` (the stored "LanguageSetting") when it is the exact name
/// of a device language, otherwise `deviceLanguage`. A language whose culture has no texts among
/// `offered` would show "#" keys everywhere, so it gives "en" with one warning, like an unknown one.
Korvel::Localization::CultureInfo StartupCulture(std::string_view languageSetting, SystemLanguage deviceLanguage,
                                                 std::span<const SystemLanguage> offered = kTextLanguages);

/// Sets `localization` to StartupCulture(...) and returns it.
Korvel::Localization::CultureInfo ApplyStartupLanguage(Korvel::Localization::Localization& localization,
                                                       std::string_view languageSetting,
                                                       SystemLanguage deviceLanguage,
                                                       std::span<const SystemLanguage> offered = kTextLanguages);
