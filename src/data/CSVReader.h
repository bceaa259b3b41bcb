#pragma once
// The dictionary reader of the game's tables: each data line becomes a map from column name to
// cell. Every comma splits a cell (quotes do not protect it: write "|" for a comma), quotes are
// trimmed from both ends of a cell, and malformed text never fails: short lines give fewer columns,
// and a line with more cells than the header gets a warning (a decimal comma such as 0,5 or a
// comma inside quotes splits a cell where none was meant).
//
// Lines and cells are split by a hand-written scanner of the same grammar as LINE_SPLIT_RE and
// SPLIT_RE: linear, without the recursion of a regular-expression engine on long lines.
#include <cstddef>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/Fields.h"

class CSVReader {
public:
    using Row = std::map<std::string, std::string, std::less<>>;
    /// A data row with the 1-based line of the text it came from, for error messages.
    struct NumberedRow {
        std::size_t line;
        Row cells;
    };

    static constexpr std::string_view SPLIT_RE = ",";
    static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";
    static constexpr std::string_view TRIM_CHARS = "\"";
    static constexpr std::string_view comma = "|";

    /// The rows of a table's text; column names are used exactly as written.
    static std::vector<Row> Read(std::string_view data);
    static std::vector<Row> Read(const vel::TextAsset& data);
    /// `source` names the table in warnings.
    static std::vector<NumberedRow> ReadNumbered(std::string_view data, std::string_view source = "a table");
    /// The same with SPLIT_RE, column names trimmed and lower-cased when asked.
    static std::vector<Row> Read(std::string_view content, bool lowerCaseKey);
    static std::vector<Row> ReadSpecialSplit(std::string_view content, bool lowerCaseKey, std::string_view keySplit);
    /// Column name to that column's cells, in line order. Empty lines are not skipped here.
    /// A header column without a usable name that receives a cell makes the read fail (std::runtime_error).
    using Columns = std::map<std::string, std::vector<std::string>, std::less<>>;
    static Columns ReadPro(std::string_view data);
    /// The same from a text asset; errors name the asset.
    static Columns ReadPro(const vel::TextAsset& data);
    /// The same from the text asset at `file`; nothing (after an error line) when there is none.
    static Columns ReadPro(const vel::AssetPath& file);

    /// Splits like a regular-expression split: the pieces between matches, empty ones included.
    static std::vector<std::string> Split(std::string_view text, const std::regex& pattern);
    /// The same as Split with LINE_SPLIT_RE: at each place CR LF, LF CR, LF or CR, the first that fits.
    static std::vector<std::string_view> SplitLines(std::string_view text);
    /// The same as Split with a pattern that matches only the literal, non-empty `separator`.
    static std::vector<std::string_view> SplitLiteral(std::string_view text, std::string_view separator);
    /// True when `pattern` has no character a regular expression treats specially.
    static bool IsLiteralPattern(std::string_view pattern);
    /// A cell as stored: quotes trimmed from both ends, every "|" turned into ",".
    static std::string CleanCell(std::string_view cell);

private:
    static std::vector<NumberedRow> ReadRows(std::string_view data, std::string_view keySplit, bool trimNames,
                                             bool lowerCaseKey, std::string_view source);
};
