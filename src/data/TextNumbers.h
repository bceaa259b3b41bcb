#pragma once
// Numbers in tables, read the same on every machine: "." is the decimal mark whatever the
// process locale, blanks around a number are ignored, and the whole text must be the number.
#include <cstdint>
#include <optional>
#include <string_view>

namespace TextNumbers {

/// The text without spaces, tabs and line breaks at either end.
std::string_view TrimBlanks(std::string_view text);
/// The text without a UTF-8 byte-order mark at its start.
std::string_view StripBom(std::string_view text);

/// A decimal integer with an optional sign; nothing when the text is not one or does not fit.
std::optional<std::int64_t> ParseInt64(std::string_view text);
/// A decimal number ("0.25", "-3", "1e3"); nothing when the text is not one or overflows.
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

/// Rounds to the nearest integer, halves to even (2.5 gives 2, 3.5 gives 4).
double RoundHalfEven(double value);

}  // namespace TextNumbers
