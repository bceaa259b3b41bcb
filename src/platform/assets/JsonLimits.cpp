/*
 * Checks the nesting of JSON text before it is parsed and makes short excerpts of values for error
 * messages. CheckJsonDepth scans the raw text once and tracks only string state and bracket depth,
 * leaving all other syntax to the parser. Both JsonQuote overloads go through Quote, a template
 * because the two JSON types differ.
 */
#include "platform/assets/JsonLimits.h"

#include <fmt/format.h>

namespace vel {

void CheckJsonDepth(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // An escaped quote does not end the string, so brackets after it are still text and
            // are not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 256th open bracket passes and the 257th throws; i + 1 because the error position
            // counts from 1.
            if (++depth > kMaxJsonDepth)
                throw nlohmann::json::parse_error::create(
                    101, i + 1, fmt::format("nested deeper than {} levels of arrays and objects", kMaxJsonDepth), nullptr);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Never goes below zero, so stray closing brackets cannot make room for deeper nesting
            // later.
            --depth;
        }
    }
}

namespace {

// Walks down the first member at each level, so the cost is bounded by `maxChars`.
template <class Json> std::string Quote(const Json& value, std::size_t maxChars) {
    std::string out;
    const Json* at = &value;
    // Each pass adds at least one character, so at most maxChars levels are entered.
    while (out.size() < maxChars && (at->is_array() || at->is_object()) && !at->empty()) {
        if (at->is_array()) {
            out += '[';
            at = &at->front();
        } else {
            auto first = at->begin();
            out += "{" + Json(first.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ":";
            at = &first.value();
        }
    }
    if (out.size() < maxChars) {
        if (at->is_string() && at->template get_ref<const std::string&>().size() > maxChars) {
            out += '"' + at->template get_ref<const std::string&>().substr(0, maxChars) + "...";
        } else {
            // A scalar or an empty container: short.
            out += at->dump(-1, ' ', false, Json::error_handler_t::replace);
            // Marks what was skipped: {"a":[1,2]} becomes {"a":[1... while a lone 5 stays 5.
            if (!at->is_array() && !at->is_object() && at != &value) out += "...";
        }
    }
    if (out.size() > maxChars) out = out.substr(0, maxChars) + "...";
    return out;
}

}  // namespace

std::string JsonQuote(const nlohmann::json& value, std::size_t maxChars) { return Quote(value, maxChars); }
std::string JsonQuote(const nlohmann::ordered_json& value, std::size_t maxChars) { return Quote(value, maxChars); }

}  // namespace vel
