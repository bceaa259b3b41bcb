#pragma once
// Which culture each device language reads its texts in.
#include <map>
#include <vector>

#include "screens/CultureInfo.h"
#include "screens/SystemLanguage.h"

namespace Korvel::Localization {

class Locale {
public:
    /// "en".
    static const CultureInfo& DefaultCultureInfo();
    /// The 42 device languages that have a culture; Unknown has none.
    static const std::map<SystemLanguage, CultureInfo>& Languages();

    static CultureInfo GetCultureInfo() { return DefaultCultureInfo(); }
    static CultureInfo GetCultureInfoByLanguage(SystemLanguage language) {
        return GetCultureInfoByLanguage(language, DefaultCultureInfo());
    }
    /// The language's culture; `defaultValue` with a warning line when it is Unknown or not in the table.
    static CultureInfo GetCultureInfoByLanguage(SystemLanguage language, const CultureInfo& defaultValue);

    static bool IsSupportLanguage(SystemLanguage language) { return Languages().count(language) != 0; }
    /// A new list of the table's languages, in numeric order.
    static std::vector<SystemLanguage> SupportLanguages();
};

}  // namespace Korvel::Localization
