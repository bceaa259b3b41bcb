/*
 * Turns comma-separated text into rows that map column names to cells, or into whole columns. The
 * row readers all go through ReadRows, which strips the byte order mark, splits the lines, takes
 * the first one as header and pairs names with cleaned cells by position. ReadPro makes its own
 * pass over the same splitting helpers, keeps empty lines and is stricter about header names. Text
 * with no line after the header gives an empty result in both. The functions share no state beyond
 * the constants of the class.
 */
#include "data/CSVReader.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <optional>
#include <set>
#include <stdexcept>

#include "data/TextNumbers.h"
#include "platform/core/Log.h"

namespace {

// Cells by `keySplit`: the scanner for a literal, the regular expression for anything else.
std::vector<std::string> SplitCells(std::string_view line, std::string_view keySplit, const std::regex* pattern) {
    // A null pattern means that ReadRows found keySplit to be literal, so no regular expression
    // was built.
    if (!pattern) {
        std::vector<std::string_view> pieces = CSVReader::SplitLiteral(line, keySplit);
        // The pieces are views into the line; copying them gives both branches the same owning
        // result.
        return {pieces.begin(), pieces.end()};
    }
    return CSVReader::Split(line, *pattern);
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 127 have where char is signed.
std::string LowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// pieceStart marks where the current piece begins and searchFrom where the next search begins;
// they part only after an empty match. With an empty pattern, "abc" is cut before b and before c
// and gives "a", "b", "c".
std::vector<std::string> CSVReader::Split(std::string_view text, const std::regex& pattern) {
    std::vector<std::string> pieces;
    auto begin = text.begin();
    auto pieceStart = begin;
    auto searchFrom = begin;
    std::match_results<std::string_view::const_iterator> match;
    while (searchFrom != text.end() && std::regex_search(searchFrom, text.end(), match, pattern)) {
        auto matchStart = match[0].first;
        auto matchEnd = match[0].second;
        if (matchStart == matchEnd) {
            // An empty match splits between characters; step on so the search moves.
            if (matchStart == pieceStart) {
                // Cutting here would add an empty piece in front of the first character.
                searchFrom = matchStart + 1;
                continue;
            }
            matchEnd = matchStart;
        }
        pieces.emplace_back(pieceStart, matchStart);
        pieceStart = matchEnd;
        searchFrom = matchEnd == matchStart ? matchEnd + 1 : matchEnd;
    }
    // The tail is added even when empty, so the result has at least one piece: text without a
    // match comes back whole.
    pieces.emplace_back(pieceStart, text.end());
    return pieces;
}

// The views point into `text`, which must outlive them. Text that ends with a line end yields one
// more, empty line. Two equal characters are not a pair, so "a\n\nb" keeps its blank middle line.
std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c != '\n' && c != '\r') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // CR LF and LF CR are one line end each; a lone CR or LF is one too.
        bool pair = i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c;
        i += pair ? 2 : 1;
        start = i;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> CSVReader::SplitLiteral(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Each round moves past one separator, which is why it must not be empty: an empty one would
    // be found at the same place forever. "a,,b" gives "a", "" and "b".
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size())
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

// An empty pattern counts as not literal, which keeps it away from SplitLiteral.
bool CSVReader::IsLiteralPattern(std::string_view pattern) {
    return !pattern.empty() && pattern.find_first_of("\\^$.|?*+()[]{}") == std::string_view::npos;
}

// Only quotes at the very ends go; inner quotes and blanks stay. A cell of nothing but quotes
// becomes empty, and "1|5" in quotes becomes 1,5 without them.
std::string CSVReader::CleanCell(std::string_view cell) {
    std::size_t first = cell.find_first_not_of(TRIM_CHARS);
    if (first == std::string_view::npos) return {};
    std::size_t last = cell.find_last_not_of(TRIM_CHARS);
    std::string cleaned(cell.substr(first, last - first + 1));
    std::replace(cleaned.begin(), cleaned.end(), comma[0], ',');
    return cleaned;
}

std::vector<CSVReader::NumberedRow> CSVReader::ReadRows(std::string_view data, std::string_view keySplit,
                                                        bool trimNames, bool lowerCaseKey, std::string_view source) {
    std::optional<std::regex> pattern;
    // Built once and reused for each line; a malformed expression throws std::regex_error here.
    if (!IsLiteralPattern(keySplit)) pattern.emplace(std::string(keySplit));
    std::vector<std::string_view> lines = SplitLines(TextNumbers::StripBom(data));
    std::vector<NumberedRow> rows;
    if (lines.size() <= 1) return rows;
    // Header names do not pass through CleanCell, so quotes around a name remain part of it.
    std::vector<std::string> names = SplitCells(lines[0], keySplit, pattern ? &*pattern : nullptr);
    for (std::string& name : names) {
        if (trimNames) name = std::string(TextNumbers::TrimBlanks(name));
        if (lowerCaseKey) name = LowerCase(std::move(name));
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells = SplitCells(lines[i], keySplit, pattern ? &*pattern : nullptr);
        // Cleaning comes before the two tests below, so that a cell holding only quotes counts as
        // empty there.
        for (std::string& cell : cells) cell = CleanCell(cell);
        // Spreadsheets export empty lines as commas or empty quotes: nothing to read there.
        if (std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); })) continue;
        if (std::any_of(cells.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), cells.size())), cells.end(),
                        [](const std::string& c) { return !c.empty(); }))
            vel::Log::Warningf("{}: line {} has {} cells but the header names {} columns; the cells beyond are "
                               "ignored (a decimal comma such as 0,5 or a comma inside quotes? write \"|\" for a comma)",
                               source, i + 1, cells.size(), names.size());
        NumberedRow row{i + 1, {}};
        // A short line leaves its last columns out of the map instead of storing empty cells. When
        // a name is repeated, the later column wins.
        for (std::size_t k = 0; k < names.size() && k < cells.size(); ++k)
            row.cells.insert_or_assign(names[k], std::move(cells[k]));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<CSVReader::NumberedRow> CSVReader::ReadNumbered(std::string_view data, std::string_view source) {
    return ReadRows(data, SPLIT_RE, false, false, source);
}

std::vector<CSVReader::Row> CSVReader::Read(std::string_view data) {
    std::vector<Row> rows;
    for (NumberedRow& row : ReadNumbered(data)) rows.push_back(std::move(row.cells));
    return rows;
}

std::vector<CSVReader::Row> CSVReader::Read(const vel::TextAsset& data) {
    std::vector<Row> rows;
    for (NumberedRow& row : ReadNumbered(data.text, data.name)) rows.push_back(std::move(row.cells));
    return rows;
}

// Unlike the one-argument Read, this trims blanks from column names whatever lowerCaseKey says.
std::vector<CSVReader::Row> CSVReader::Read(std::string_view content, bool lowerCaseKey) {
    return ReadSpecialSplit(content, lowerCaseKey, SPLIT_RE);
}

std::vector<CSVReader::Row> CSVReader::ReadSpecialSplit(std::string_view content, bool lowerCaseKey,
                                                        std::string_view keySplit) {
    std::vector<Row> rows;
    for (NumberedRow& row : ReadRows(content, keySplit, true, lowerCaseKey, "a table")) rows.push_back(std::move(row.cells));
    return rows;
}

// Cells are appended per column, so short lines leave columns of unequal length. An empty line
// still has one empty cell, which goes to the first column.
CSVReader::Columns CSVReader::ReadPro(std::string_view data) {
    Columns columns;
    std::vector<std::string_view> lines = SplitLines(TextNumbers::StripBom(data));
    if (lines.size() <= 1) return columns;
    std::vector<std::string> names = SplitCells(lines[0], SPLIT_RE, nullptr);
    // A trailing comma in the header leaves empty names at the end: those columns are ignored.
    std::size_t usedNames = names.size();
    while (usedNames > 0 && names[usedNames - 1].empty()) --usedNames;
    // Marks the columns that own an entry in the result; unnamed columns and later repeats of a
    // name stay false.
    std::vector<bool> usable(names.size(), false);
    for (std::size_t j = 0; j < usedNames; ++j) {
        if (names[j].empty() || columns.count(names[j])) continue;
        // Added before any data is read, so a column without cells still appears, with an empty
        // list.
        columns.emplace(names[j], std::vector<std::string>{});
        usable[j] = true;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string_view> cells = SplitLiteral(lines[i], SPLIT_RE);
        for (std::size_t j = 0; j < names.size() && j < cells.size() && j < usedNames; ++j) {
            // Even an empty cell triggers this. A line that ends before the column does not.
            if (!usable[j])
                throw std::runtime_error(fmt::format("line {}, column {}: the header gives this column {}", i + 1,
                                                     j + 1, names[j].empty() ? "no name" : "a repeated name"));
            columns[names[j]].push_back(CleanCell(cells[j]));
        }
    }
    return columns;
}

CSVReader::Columns CSVReader::ReadPro(const vel::TextAsset& data) {
    try {
        // The explicit string_view picks the overload that does the parsing.
        return ReadPro(std::string_view(data.text));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(fmt::format("{}: {}", data.name, e.what()));
    }
}

CSVReader::Columns CSVReader::ReadPro(const vel::AssetPath& file) {
    std::shared_ptr<vel::TextAsset> data = vel::Resources::Load<vel::TextAsset>(file.path);
    if (!data) {
        vel::Log::Errorf("no table text at '{}'", file.path);
        return {};
    }
    // `data` holds the asset while ReadPro works on views into its text.
    try {
        return ReadPro(std::string_view(data->text));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(fmt::format("{}: {}", file.path, e.what()));
    }
}
