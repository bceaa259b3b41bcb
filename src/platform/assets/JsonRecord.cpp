/*
 * Holds the parts of JsonRecord that do not depend on the record type: Parse turns text into a
 * JSON value and Read fills fields from one, both adding what went wrong to the optional warnings
 * list.
 */
#include "platform/assets/JsonRecord.h"
#include "platform/assets/JsonLimits.h"

#include <fmt/format.h>

namespace vel {

bool JsonRecord::Read(const nlohmann::json& json, const std::function<void(FieldVisitor&)>& fields,
                      std::vector<std::string>* warnings) {
    if (!json.is_object()) {
        if (warnings) warnings->push_back(fmt::format("expected a JSON object, found {}", json.type_name()));
        return false;
    }
    FieldReadOptions options;
    options.strict = false;
    options.warnings = warnings;
    ReadFields(json, fields, options);
    return true;
}

std::optional<nlohmann::json> JsonRecord::Parse(std::string_view text, std::vector<std::string>* warnings) {
    try {
        // Inside the try because it throws parse_error like the parser, so text nested too deep
        // also ends as a warning and nullopt.
        CheckJsonDepth(text);
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {  // parse_error, or out_of_range for a number like 1e999
        if (warnings) warnings->push_back(fmt::format("not valid JSON: {}", e.what()));
        return std::nullopt;
    }
}

}  // namespace vel
