#pragma once
// The text store of the current culture: categories load on first lookup and drop on a change of culture.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "screens/LanguageData.h"

namespace Korvel::Localization {

class Localization;

class LocalizeProvider {
public:
    /// `localization` owns this provider and outlives it.
    explicit LocalizeProvider(Localization& localization) : localization(localization) {}

    /// The key's text in the current culture, or "" with the line "Key is not exist: ..." when there is none.
    /// Throws std::invalid_argument for an empty category (a programming error).
    std::string Get(std::string_view category, std::string_view key);
    void ClearData() { data.clear(); }

    /// Loaded categories; an empty entry is a category whose asset was not found.
    const std::map<std::string, std::optional<LanguageData>, std::less<>>& loaded() const { return data; }

private:
    const std::optional<LanguageData>& LoadCategory(std::string_view category);

    Localization& localization;
    std::map<std::string, std::optional<LanguageData>, std::less<>> data;
};

}  // namespace Korvel::Localization
