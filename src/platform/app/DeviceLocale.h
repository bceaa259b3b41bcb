#pragma once
// The device's language, as the locale environment gives it ("fr_FR.UTF-8"): the raw text and
// the language and region read from it. Turning that into one of the game's languages is the
// game's job.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vel {

struct DeviceLocale {
    std::string raw;       ///< as found: "fr_FR.UTF-8", "zh-Hant-TW", "French"; empty when none is set
    std::string source;    ///< where it came from: "LC_ALL", "LC_MESSAGES", "LANG" or ""
    std::string language;  ///< lower-case ISO 639 code ("fr"); empty when the text is no language tag
    std::string script;    ///< title-case ISO 15924 code when given ("Hant")
    std::string region;    ///< upper-case ISO 3166 code or UN M.49 number when given ("FR")
    bool known() const { return !language.empty(); }

    /// Reads a locale text: language[_-]Script?[_-]REGION?[.codeset][@modifier]. "C" and "POSIX"
    /// name no language.
    static DeviceLocale Parse(std::string raw, std::string source = {});
    /// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as the C library
    /// ranks them for messages.
    static DeviceLocale FromEnvironment(const std::function<std::optional<std::string>(const std::string&)>& env);
};

}  // namespace vel
