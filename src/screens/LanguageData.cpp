/*
 * Converts the JSON text of one language asset into a key-to-text map. It is all or nothing: the
 * first wrong shape throws, so no partly filled map reaches the caller.
 */
#include "screens/LanguageData.h"
#include "platform/assets/JsonLimits.h"

#include <nlohmann/json.hpp>

namespace Korvel::Localization {

LanguageData LanguageData::Parse(std::string_view json, std::string_view source) {
    const std::string where(source);
    nlohmann::json root;
    try {
        vel::CheckJsonDepth(json);
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw LanguageDataError(where + ": not JSON: " + e.what());
    }
    if (!root.is_object()) throw LanguageDataError(where + ": the file must be an object with the field \"data\"");
    const auto field = root.find("data");
    if (field == root.end() || !field->is_object())
        throw LanguageDataError(where + ": the field \"data\" must be an object of key to text");
    LanguageData out;
    for (const auto& [key, value] : field->items()) {
        if (!value.is_string()) throw LanguageDataError(where + ": data." + key + ": the text must be a string");
        // A key repeated in the file is already a single entry in `root`, so emplace meets no
        // duplicates here. An empty `data` object gives an empty map.
        out.data.emplace(key, value.get<std::string>());
    }
    return out;
}

}  // namespace Korvel::Localization
