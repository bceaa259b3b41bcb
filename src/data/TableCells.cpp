/*
 * Turns the text cells of one row into checked values and throws on the first problem. Int32 and
 * Rate fetch their cell through Required, which looks it up through Optional, then parse and
 * range-check it. Failures end in Fail, which adds the table, line and column, so callers pass
 * only the problem.
 */
#include "data/TableCells.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "data/TableImportError.h"
#include "data/TextNumbers.h"

const std::string* TableCells::Optional(std::string_view column) const {
    auto it = row_.cells.find(column);
    return it == row_.cells.end() ? nullptr : &it->second;
}

const std::string& TableCells::Required(std::string_view column) const {
    const std::string* cell = Optional(column);
    if (!cell) Fail(column, "the column is missing");
    return *cell;
}

std::int32_t TableCells::Int32(std::string_view column) const {
    const std::string& cell = Required(column);
    std::optional<std::int64_t> value = TextNumbers::ParseInt64(cell);
    if (!value) Fail(column, fmt::format("\"{}\" is not an integer", cell));
    // Parsing in 64 bits first separates the two errors: "3000000000" is an integer but above
    // 2147483647, so it is reported as not fitting rather than as malformed.
    if (*value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
        Fail(column, fmt::format("{} does not fit a 32-bit integer", cell));
    return static_cast<std::int32_t>(*value);
}

float TableCells::Rate(std::string_view column) const {
    const std::string& cell = Required(column);
    std::optional<float> value = TextNumbers::ParseFloat(cell);
    if (!value) Fail(column, fmt::format("\"{}\" is not a number", cell));
    // from_chars accepts "inf" and "nan", so a parsed value can still be non-finite, and NaN would
    // pass the < 0 test alone.
    if (!std::isfinite(*value) || *value < 0) Fail(column, fmt::format("{} is not a finite number of 0 or more", cell));
    return *value;
}

void TableCells::Fail(std::string_view column, std::string_view problem) const {
    throw TableImportError(fmt::format("{} line {}, column \"{}\": {}", table_, row_.line, column, problem));
}
