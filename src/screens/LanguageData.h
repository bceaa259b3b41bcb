#pragma once
// One language asset: the texts of one category in one culture.
//
// File form (Localization/<folder>/<category>.json), the serialized `data` map:
//   { "data": { "level": "Level", "play": "Play" } }
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Korvel::Localization {

using StringStringDictionary = std::map<std::string, std::string, std::less<>>;

class LanguageDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LanguageData {
    StringStringDictionary data;

    /// Reads the file form above; throws LanguageDataError naming `source` and the line or the key.
    static LanguageData Parse(std::string_view json, std::string_view source);
};

}  // namespace Korvel::Localization
