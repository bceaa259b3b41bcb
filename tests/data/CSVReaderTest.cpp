/*
 * Checks what CSVReader makes of short table texts: rows, columns, line numbers, errors and
 * warnings. The row form gives a map of names to cells for each line and skips blank lines, while
 * the column form gives a list for each name and keeps an empty line as a cell, so the two have
 * separate tests. Another test compares the scanner with the reader's own regular expressions.
 */
#include "data/CSVReader.h"

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

using Row = CSVReader::Row;

}  // namespace

TEST(CSVReader, ReadCases) {
    struct Case {
        const char* what;
        std::string text;
        // A row holds just the names that got a cell: the line "1" under "a,b" expects a alone,
        // not b with an empty value.
        std::vector<Row> rows;
    } cases[] = {
        {"header only", "a,b\n", {}},
        {"nothing", "", {}},
        {"LF", "a,b\n1,2\n3,4", {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}},
        {"CR LF", "a,b\r\n1,2\r\n3,4\r\n", {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}},
        {"LF CR", "a,b\n\r1,2\n\r3,4", {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}},
        {"lone CR", "a,b\r1,2\r3,4\r", {{{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", "4"}}}},
        {"quotes trimmed", "a,b\n\"x\",\"\"y\"\"", {{{"a", "x"}, {"b", "y"}}}},
        {"a comma inside quotes still splits", "a,b\n\"x,y\"", {{{"a", "x"}, {"b", "y"}}}},
        {"| stands for a comma", "a\nHello| world", {{{"a", "Hello, world"}}}},
        {"blank, comma-only and empty-quote lines skipped", "a,b\n\n,\n\"\",\"\"\n1,2",
         {{{"a", "1"}, {"b", "2"}}}},
        {"short line gives fewer columns; extra cells ignored", "a,b\n1\n1,2,3",
         {{{"a", "1"}}, {{"a", "1"}, {"b", "2"}}}},
        {"names used exactly", " A ,b\n1,2", {{{" A ", "1"}, {"b", "2"}}}},
        {"repeated name keeps the later cell", "a,a\n1,2", {{{"a", "2"}}}},
        {"byte-order mark ignored", "\xEF\xBB\xBF" "a\n1", {{{"a", "1"}}}},
    };
    // A mismatch does not stop the loop, so the label tells which case failed.
    for (const Case& c : cases) EXPECT_EQ(CSVReader::Read(c.text), c.rows) << c.what;
}

TEST(CSVReader, SpecialSplitTrimsAndLowerCasesNames) {
    EXPECT_EQ(CSVReader::Read(" Level , Hint_0 \n1,x", true), (std::vector<Row>{{{"level", "1"}, {"hint_0", "x"}}}));
    // With false the name keeps its case but still loses its blanks, unlike the one-argument Read
    // above, which keeps " A " whole.
    EXPECT_EQ(CSVReader::Read(" Level \n1", false), (std::vector<Row>{{{"Level", "1"}}}));
    // With ";" as separator a comma is plain text, so "2,3" stays one cell.
    EXPECT_EQ(CSVReader::ReadSpecialSplit("a;b\n1;2,3", false, ";"), (std::vector<Row>{{{"a", "1"}, {"b", "2,3"}}}));
}

TEST(CSVReader, ReadNumberedGivesTextLines) {
    auto rows = CSVReader::ReadNumbered("a\n\n1\r\n2");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].line, 3u);
    EXPECT_EQ(rows[1].line, 4u);
}

TEST(CSVReader, ReadProCollectsColumns) {
    auto columns = CSVReader::ReadPro("a,b,\n1,\"x\"\n\n2,y|z,ignored");
    ASSERT_EQ(columns.size(), 2u);  // the trailing comma's empty name is ignored
    EXPECT_EQ(columns["a"], (std::vector<std::string>{"1", "", "2"}));  // an empty line gives one empty cell
    // The empty line adds a cell to the first column only, so b has two entries against three in
    // a, and equal indexes need not mean the same line.
    EXPECT_EQ(columns["b"], (std::vector<std::string>{"x", "y,z"}));
    // A header without data lines gives no columns at all, not names with empty lists.
    EXPECT_TRUE(CSVReader::ReadPro("a,b").empty());

    for (const char* bad : {"a,,b\n1,2,3", "a,a\n1,2"}) EXPECT_THROW(CSVReader::ReadPro(bad), std::runtime_error) << bad;
    EXPECT_NO_THROW(CSVReader::ReadPro("a,,b\n1"));  // a column without a name only fails when it gets a cell
}

// The scanner splits exactly as the regular expressions of the same grammar do.
TEST(CSVReader, TheScannerSplitsAsTheRegularExpressions) {
    const std::regex lineEnds{std::string(CSVReader::LINE_SPLIT_RE)}, comma{std::string(CSVReader::SPLIT_RE)};
    for (std::string text : {"", "a", "\r\n\n\r\r\n", "\n\r\n", "a,b\r\n1,2\n\r3\r\r", ",,", "x,\r,y\n", "\r\r\n\n"}) {
        // PrintToString shows CR and LF as escapes, so a failure names a readable text.
        SCOPED_TRACE(::testing::PrintToString(text));
        auto lines = CSVReader::SplitLines(text);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), CSVReader::Split(text, lineEnds));
        for (std::string_view line : lines) {
            auto cells = CSVReader::SplitLiteral(line, ",");
            EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.end()), CSVReader::Split(line, comma));
        }
    }
}

TEST(CSVReader, ALongRunOfBlanksAndCellsBeyondTheHeader) {
    // The capture has to exist before the reads whose warnings it counts.
    vel::ScopedLogCapture log;
    std::string blanks(60000, ' ');
    auto rows = CSVReader::ReadSpecialSplit("a=b\n1=" + blanks + "x", true, "=");
    ASSERT_EQ(rows.size(), 1u);
    // Only names are trimmed: the cell keeps its 60000 leading blanks.
    EXPECT_EQ(rows[0].at("b"), blanks + "x");
    // A decimal comma and a comma inside quotes split cells where none was meant: each line says so.
    auto numbered = CSVReader::ReadNumbered("slot,rate\n1,0,5\n2,3\n3,\"a, b\"\n4,1,,\n", "LuckySpinData");
    ASSERT_EQ(numbered.size(), 4u);
    EXPECT_EQ(log.Count(vel::LogLevel::Warning, "LuckySpinData: line 2 has 3 cells"), 1u);
    EXPECT_EQ(log.Count(vel::LogLevel::Warning, "LuckySpinData: line 4 has 3 cells"), 1u);
    EXPECT_EQ(log.Count(vel::LogLevel::Warning), 2u) << "empty trailing cells are not worth a word";
}
