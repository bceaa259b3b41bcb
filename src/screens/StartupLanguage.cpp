/*
 * Narrows three possible sources to one language, turns that into a culture, and checks that texts
 * exist for the culture before it is used. ChosenLanguage ranks the sources, StartupCulture does
 * the check and falls back to the default culture, and ApplyStartupLanguage feeds in the real
 * override and device language and sets the result. Comparisons go by culture and not by enum
 * value. Nothing is kept between calls.
 */
#include "screens/StartupLanguage.h"

#include <algorithm>
#include <cctype>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "screens/DeviceLanguage.h"
#include "screens/Locale.h"
#include "screens/Localization.h"

using Korvel::Localization::CultureInfo;
using Korvel::Localization::Locale;

namespace {

// Gives nothing for a language missing from the table, so callers can tell "no culture" from a
// real one.
std::optional<CultureInfo> CultureOf(SystemLanguage language) {
    const auto& table = Locale::Languages();
    const auto it = table.find(language);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

// Matches on culture, so a language that is not in `offered` itself still passes when it shares
// its culture with one that is. A language without a culture yields an empty optional, which
// equals no culture.
bool HasTexts(const CultureInfo& culture, std::span<const SystemLanguage> offered) {
    return std::any_of(offered.begin(), offered.end(), [&](SystemLanguage language) { return CultureOf(language) == culture; });
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, so the bytes of non-ASCII text
    // must go through unsigned char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// An empty override or setting means "not given" and is skipped without a warning. The setting and
// the device language are not checked against `offered` here; StartupCulture does that, so a
// stored "German" gets through this step.
SystemLanguage ChosenLanguage(std::string_view languageOverride, std::string_view languageSetting,
                              SystemLanguage deviceLanguage, std::span<const SystemLanguage> offered) {
    if (!languageOverride.empty()) {
        if (const auto named = TextLanguageByName(languageOverride, offered)) return *named;
        vel::Log::Warningf("languageOverride: {}; it is passed over", TextLanguageRefusal(languageOverride, offered));
    }
    if (languageSetting.empty()) return deviceLanguage;
    if (const auto stored = ParseSystemLanguage(languageSetting)) return *stored;
    vel::Log::Warningf("LanguageSetting \"{}\" names no language; the device language is used", languageSetting);
    return deviceLanguage;
}

}  // namespace

std::optional<SystemLanguage> TextLanguageByName(std::string_view name, std::span<const SystemLanguage> offered) {
    const std::string folder = Lower(name);
    // Folders are tried before tags. Only `name` was lowered, so a folder must itself be lower
    // case in the table to match.
    for (SystemLanguage language : offered)
        if (const auto culture = CultureOf(language); culture && culture->folder() == folder) return language;
    // The tag parser gets the name as it was typed, not the lowered copy. The language it gives
    // may be absent from `offered`, since HasTexts asks only for a shared culture.
    const SystemLanguage tagged = SystemLanguageFromLocale(name);
    const auto culture = CultureOf(tagged);
    if (culture && HasTexts(*culture, offered)) return tagged;
    return std::nullopt;
}

std::string TextLanguageRefusal(std::string_view name, std::span<const SystemLanguage> offered) {
    // Runs the same test as the lookup itself, so the two cannot disagree about which names are
    // accepted.
    if (TextLanguageByName(name, offered)) return {};
    std::string folders;
    for (SystemLanguage language : offered) {
        if (!folders.empty()) folders += ' ';
        if (const auto culture = CultureOf(language)) folders += culture->folder();
    }
    return "\"" + std::string(name) + "\" is not one of the game's languages; use a text folder or a language tag of: " +
           folders;
}

CultureInfo StartupCulture(std::string_view languageOverride, std::string_view languageSetting,
                           SystemLanguage deviceLanguage, std::span<const SystemLanguage> offered) {
    const SystemLanguage language = ChosenLanguage(languageOverride, languageSetting, deviceLanguage, offered);
    CultureInfo culture = Locale::GetCultureInfoByLanguage(language);
    // This catches a setting or device language that is valid but has no texts. The warning names
    // both the language and its culture, as several languages may share one culture.
    if (HasTexts(culture, offered)) return culture;
    vel::Log::Warningf("The system language of this application has no texts: {} ({}); English is used",
                       SystemLanguageName(language), culture.name());
    return Locale::DefaultCultureInfo();
}

CultureInfo ApplyStartupLanguage(Korvel::Localization::Localization& localization, std::string_view languageSetting) {
    CultureInfo culture = StartupCulture(vel::Application::languageOverride(), languageSetting, DeviceLanguage());
    localization.set_localCultureInfo(culture);
    return culture;
}
