#pragma once
// The device language as one of the game's device-language values.
#include <string_view>

#include "platform/app/DeviceLocale.h"
#include "screens/SystemLanguage.h"

/// Maps a parsed locale to a device-language value; a locale that names no language, or one the
/// table does not know, gives Unknown. Chinese is told apart by script, then by region.
SystemLanguage SystemLanguageFromLocale(const vel::DeviceLocale& locale);

/// Maps a locale text such as "fr_FR.UTF-8", "zh_TW", "pt_BR", "zh-Hant" or "sr_RS@latin"; "C",
/// "POSIX", empty and unrecognised texts give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view value);

/// The device's language, as the application reads it from the locale environment.
SystemLanguage DeviceLanguage();
