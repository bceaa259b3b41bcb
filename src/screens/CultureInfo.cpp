#include "screens/CultureInfo.h"

#include <cctype>
#include <stdexcept>

namespace Korvel::Localization {

namespace {

// Culture names become part of an asset path, so only letters and inner hyphens pass.
bool IsCultureName(std::string_view name) {
    bool lastWasLetter = false;
    for (const unsigned char c : name) {
        if (std::isalpha(c) != 0) {
            lastWasLetter = true;
        } else if (c == '-' && lastWasLetter) {
            lastWasLetter = false;
        } else {
            return false;
        }
    }
    return lastWasLetter;
}

}  // namespace

CultureInfo::CultureInfo(std::string_view name) : name_(name) {
    if (!IsCultureName(name)) throw std::invalid_argument("not a culture name: \"" + name_ + "\"");
}

std::string CultureInfo::folder() const {
    std::string out;
    for (const unsigned char c : name_)
        if (c != '-') out.push_back(static_cast<char>(std::tolower(c)));
    return out;
}

}  // namespace Korvel::Localization
