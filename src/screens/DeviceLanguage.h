#pragma once
// The device language, read from the POSIX locale environment.
#include <cstdlib>
#include <functional>
#include <string_view>

#include "screens/SystemLanguage.h"

/// Maps a locale value such as "fr_FR.UTF-8", "zh_TW", "pt_BR", "zh-Hant" or "sr_RS@latin" to a
/// device-language value; "C", "POSIX", empty and unrecognised values give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view value);

/// Reads the variables in the order the C library consults them for messages: LC_ALL, then
/// LC_MESSAGES, then LANG; the first one that is set and not empty decides.
SystemLanguage DeviceLanguageFromEnvironment(
    const std::function<const char*(const char*)>& getenv = [](const char* name) { return std::getenv(name); });
