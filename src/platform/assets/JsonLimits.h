#pragma once
// Limits for reading JSON from files and stores that someone else may have written. Deep nesting
// is refused before parsing, since every walk of a parsed value (copying, comparing, writing it
// out) recurses once per level and a stored text can nest deep enough to overflow the stack.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vel {

/// The deepest nesting of arrays and objects any of the game's JSON texts may have: records,
/// templates, settings, language files, skeletons and tables.
inline constexpr int kMaxJsonDepth = 256;

/// Throws nlohmann::json::parse_error (at the byte of the bracket that goes too deep, so callers
/// name the line as for any parse error) when `text` nests deeper than kMaxJsonDepth. Linear,
/// with no recursion.
void CheckJsonDepth(std::string_view text);

/// At most `maxChars` characters of `value` as JSON text, for an error message: only the start
/// of the value is visited, however large or deep it is.
std::string JsonQuote(const nlohmann::json& value, std::size_t maxChars = 40);
std::string JsonQuote(const nlohmann::ordered_json& value, std::size_t maxChars = 40);

}  // namespace vel
