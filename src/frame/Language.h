#pragma once
#include <string>

#include "screens/SystemLanguage.h"

/// An interface language offered to the player.
struct Language {
    std::string prefix;  ///< "en", "zhcn"...
    std::string name;    ///< as the player reads it: "Français"
    SystemLanguage systemLanguage = SystemLanguage::English;

    Language(std::string prefix_, std::string name_, SystemLanguage language)
        : prefix(std::move(prefix_)), name(std::move(name_)), systemLanguage(language) {}
    bool operator==(const Language&) const = default;
};
