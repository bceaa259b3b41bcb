#pragma once
// JSON of plain records through their editor fields: members in declaration order, enums as numbers.
// Reading is lenient, so that an older or damaged text still loads: a missing member keeps its
// default, an unknown one is ignored, a member of the wrong kind or out of range keeps its default
// (with a warning naming it), a null list reads as empty.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/FieldJson.h"

namespace vel {

class JsonRecord {
public:
    template <class T> static nlohmann::ordered_json ToJson(T& record) {
        return WriteFields([&record](FieldVisitor& v) { record.Fields(v); });
    }
    /// Text that is not valid UTF-8 is written with replacement characters rather than failing.
    template <class T> static std::string ToJsonText(T& record) {
        return ToJson(record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }

    /// False (record untouched, one warning) when `json` is not an object.
    template <class T>
    static bool FromJson(const nlohmann::json& json, T& record, std::vector<std::string>* warnings = nullptr) {
        return Read(json, [&record](FieldVisitor& v) { record.Fields(v); }, warnings);
    }
    template <class T>
    static bool FromJson(const nlohmann::ordered_json& json, T& record, std::vector<std::string>* warnings = nullptr) {
        return FromJson(nlohmann::json::parse(json.dump()), record, warnings);
    }
    /// False (record untouched, one warning) when the text is not a JSON object.
    template <class T>
    static bool FromJsonText(std::string_view text, T& record, std::vector<std::string>* warnings = nullptr) {
        auto json = Parse(text, warnings);
        return json && FromJson(*json, record, warnings);
    }

private:
    static bool Read(const nlohmann::json& json, const std::function<void(FieldVisitor&)>& fields,
                     std::vector<std::string>* warnings);
    static std::optional<nlohmann::json> Parse(std::string_view text, std::vector<std::string>* warnings);
};

}  // namespace vel
