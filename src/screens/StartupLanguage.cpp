#include "screens/StartupLanguage.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "screens/Locale.h"
#include "screens/Localization.h"

using Korvel::Localization::CultureInfo;
using Korvel::Localization::Locale;

namespace {

SystemLanguage ChosenLanguage(std::string_view languageSetting, SystemLanguage deviceLanguage) {
    if (languageSetting.empty()) return deviceLanguage;
    if (const auto stored = ParseSystemLanguage(languageSetting)) return *stored;
    vel::Log::Warningf("LanguageSetting \"{}\" names no language; the device language is used", languageSetting);
    return deviceLanguage;
}

bool HasTexts(const CultureInfo& culture, std::span<const SystemLanguage> offered) {
    return std::any_of(offered.begin(), offered.end(), [&](SystemLanguage language) {
        const auto& table = Locale::Languages();
        const auto it = table.find(language);
        return it != table.end() && it->second == culture;
    });
}

}  // namespace

CultureInfo StartupCulture(std::string_view languageSetting, SystemLanguage deviceLanguage,
                           std::span<const SystemLanguage> offered) {
    const SystemLanguage language = ChosenLanguage(languageSetting, deviceLanguage);
    CultureInfo culture = Locale::GetCultureInfoByLanguage(language);
    if (HasTexts(culture, offered)) return culture;
    vel::Log::Warningf("The system language of this application has no texts: {} ({}); English is used",
                       SystemLanguageName(language), culture.name());
    return Locale::DefaultCultureInfo();
}

CultureInfo ApplyStartupLanguage(Korvel::Localization::Localization& localization, std::string_view languageSetting,
                                 SystemLanguage deviceLanguage, std::span<const SystemLanguage> offered) {
    CultureInfo culture = StartupCulture(languageSetting, deviceLanguage, offered);
    localization.set_localCultureInfo(culture);
    return culture;
}
