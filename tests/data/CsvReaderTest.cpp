/*
 * Tests the typed CSV reader, from splitting text into cells up to records nested in records, and
 * then two dictionaries that copy themselves to and from key and value lists. The record types
 * here name their members in Fields, and the reader matches those names with the header and
 * converts each cell to the member's type. Splitting is checked on raw rows, conversion on filled
 * records, and failures on the exact text of the exception.
 */
#include "data/CsvTools/CsvReader.h"

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/CsvTools/StringIntDictionary.h"
#include "data/CsvTools/StringStringDictionary.h"
#include "platform/core/Log.h"

using Korvel::CsvTools::CsvException;
using Korvel::CsvTools::CsvReader;

namespace {

// The values are 0, 1 and 2, which lets a cell hold either "Blue" or "2" for Blue.
enum class Tint { Red, Green, Blue };

}  // namespace

// A specialization must be declared in a namespace that encloses its template, so the unnamed
// namespace is closed before it and opened again after.
template <> struct vel::EnumNames<Tint> {
    static constexpr std::array<std::pair<std::string_view, Tint>, 3> values{
        {{"Red", Tint::Red}, {"Green", Tint::Green}, {"Blue", Tint::Blue}}};
};

namespace {

// It needs no FullName, because the tests read it only as the outermost record.
struct Named {
    std::int32_t id = 0;
    std::string name;
    void Fields(vel::FieldVisitor& f) { f("id", id)("name", name); }
};

// Has a field for each conversion under test: three integer widths, a float, a bool, an enum and
// three kinds of list.
struct Mixed {
    std::int32_t count = 7;
    std::int16_t small = 0;
    std::int64_t big = 0;
    float rate = 0;
    bool active = false;
    Tint tint = Tint::Red;
    std::vector<std::int32_t> values;
    std::vector<std::string> words;
    std::vector<bool> switches;
    void Fields(vel::FieldVisitor& f) {
        f("count", count)("small", small)("big", big)("rate", rate)("active", active)("tint", tint)("values", values)(
            "words", words)("switches", switches);
    }
};

struct NoteText {
    static constexpr std::string_view FullName = "Korvel.CsvTools.Tests.NoteText";
    // The header writes this name as note_text; the reader matches the two spellings.
    std::string noteText;
    void Fields(vel::FieldVisitor& f) { f("noteText", noteText); }
};

struct OrderLine {
    static constexpr std::string_view FullName = "Korvel.CsvTools.Tests.OrderLine";
    std::string lineSku;
    std::int32_t lineCount = 0;
    // A nested record has no column of its own: its noteText is looked up in the same flat header
    // as lineSku.
    NoteText note;
    void Fields(vel::FieldVisitor& f) { f("lineSku", lineSku)("lineCount", lineCount)("note", note); }
};

struct Order {
    std::int32_t orderId = 0;
    std::string customer;
    // One order may span several rows, each row giving at most one element of this list.
    std::vector<OrderLine> lines;
    void Fields(vel::FieldVisitor& f) { f("orderId", orderId)("customer", customer)("lines", lines); }
};

// Without a FullName it cannot be nested, which gives the "Full name is nil" error.
struct Unnamed {
    std::string text;
    void Fields(vel::FieldVisitor& f) { f("text", text); }
};
struct WithUnnamed {
    std::int32_t id = 0;
    Unnamed inner;
    void Fields(vel::FieldVisitor& f) { f("id", id)("inner", inner); }
};

// Has a FullName but no registration below, so as an array element it gives "Type is null".
struct Unregistered {
    static constexpr std::string_view FullName = "Korvel.CsvTools.Tests.Unregistered";
    std::string text;
    void Fields(vel::FieldVisitor& f) { f("text", text); }
};
struct WithUnregistered {
    std::int32_t id = 0;
    std::vector<Unregistered> items;
    void Fields(vel::FieldVisitor& f) { f("id", id)("items", items); }
};

// Read from a table with one field per row. The non-zero default of lives shows that a field
// missing from the table is left alone.
struct Settings {
    std::int32_t lives = 3;
    float speed = 0;
    std::string title = "none";
    void Fields(vel::FieldVisitor& f) { f("lives", lives)("speed", speed)("title", title); }
};

std::string ReadFixture(const char* name) {
    // Binary mode hands the file's line ends to the reader unchanged. A file that does not open
    // gives an empty string, so the caller's checks on the records fail.
    std::ifstream in(std::string(VELMORA_TEST_FIXTURES) + "/data/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const CsvException& e) {
        return e.what();
    }
    // No expected message equals this text, so a load that wrongly succeeds is reported as a
    // mismatch.
    return "(no error)";
}

}  // namespace

// Types inside a record are found by their FullName, so these two are registered before a test
// reads an Order. Order itself is given as a template argument and needs no entry.
KORVEL_REGISTER_CSV_RECORD(NoteText);
KORVEL_REGISTER_CSV_RECORD(OrderLine);

TEST(CsvReaderParse, GrammarCases) {
    using Rows = CsvReader::Rows;
    struct Case {
        const char* text;
        Rows rows;
    } cases[] = {
        {"a,b,\n", {{"a", "b"}}},                               // trailing separator adds no cell
        {"a,,b", {{"a", "", "b"}}},                             // two separators add one empty cell
        {"a\r\n\r\nb\n\n", {{"a"}, {"b"}}},                     // blank lines and CR LF add no rows
        {"\"x,y\",z", {{"x,y", "z"}}},                          // quoted comma stays
        {"\"say \"\"hi\"\"\"", {{"say \"hi\""}}},               // doubled quote
        {"\"say \\\"hi\\\"\"", {{"say \"hi\""}}},               // backslash quote
        {"\"one\\ntwo\"", {{"one\ntwo"}}},                      // \n inside quotes
        {"\"line\nbreak\",x", {{"line\nbreak", "x"}}},          // a real line break inside quotes
        {"ab\"c,d\"e", {{"abc,d", "e"}}},                       // a quote may start mid-cell
        {"\"\",x", {{"", "x"}}},                                // quoted empty cell is kept
        {"\"open,end", {{"open,end"}}},                         // an unclosed quote keeps its text
        {"\xEF\xBB\xBFid\n1", {{"id"}, {"1"}}},                 // byte-order mark ignored
        {"a;b,c", {{"a", "b,c"}}},                              // only the given separator splits
    };
    for (const Case& c : cases) {
        // Only "a;b,c" contains a semicolon, so it is parsed with ';' and its comma stays in the
        // cell; the other cases use ','.
        char separator = std::string_view(c.text).find(';') != std::string_view::npos ? ';' : ',';
        EXPECT_EQ(CsvReader::ParseCsv(c.text, separator), c.rows) << c.text;
    }
}

TEST(CsvReaderDeserialize, QuotedCellsAndConversions) {
    auto named = CsvReader::Deserialize<Named>("id,name\n1,\"a,b\"\n2,\"q\"\"q\"\n", ',');
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].name, "a,b");
    EXPECT_EQ(named[1].name, "q\"q");

    auto mixed = CsvReader::Deserialize<Mixed>(
        "count,small,big,rate,active,tint,values,words,switches\n"
        "1.5,3.5,9007199254740993,0.25,TRUE,Blue,\"1~2,3\",a~b,true~FALSE~ true\n"
        "2.5,-2.5, 12 ,1e2,false,2,,,\n"
        ",,,,,,,,\n"  // a row without a first cell starts no record
        "5\n",       // short row: the other fields keep their defaults
        ',');
    ASSERT_EQ(mixed.size(), 3u);
    // Halves round to the even neighbour: 1.5 gives 2 and 3.5 gives 4 here, while 2.5 gives 2 and
    // -2.5 gives -2 in the next record.
    EXPECT_EQ(mixed[0].count, 2);
    EXPECT_EQ(mixed[0].small, 4);
    // This is 2^53 + 1, the first whole number a double cannot hold; a detour through one would
    // end in 992.
    EXPECT_EQ(mixed[0].big, 9007199254740993);  // read directly, not through a float
    EXPECT_FLOAT_EQ(mixed[0].rate, 0.25f);
    EXPECT_TRUE(mixed[0].active);
    EXPECT_EQ(mixed[0].tint, Tint::Blue);
    // Both "~" and a comma separate elements. The quotes around the cell keep its comma from
    // starting a new column.
    EXPECT_EQ(mixed[0].values, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(mixed[0].words, (std::vector<std::string>{"a", "b"}));
    // Case and blanks around an element do not matter: "FALSE" and " true" are both read.
    EXPECT_EQ(mixed[0].switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(mixed[1].count, 2);
    EXPECT_EQ(mixed[1].small, -2);
    EXPECT_EQ(mixed[1].big, 12);
    EXPECT_FLOAT_EQ(mixed[1].rate, 100.f);
    // The cell holds the number 2, not a name.
    EXPECT_EQ(mixed[1].tint, Tint::Blue);
    // An empty cell gives an empty list, not a list with one empty element.
    EXPECT_TRUE(mixed[1].values.empty());
    EXPECT_TRUE(mixed[1].switches.empty());
    EXPECT_EQ(mixed[2].count, 5);
    // The short row "5" has no cell for this field, so the default stays.
    EXPECT_EQ(mixed[2].tint, Tint::Red);
    EXPECT_TRUE(mixed[2].words.empty());
}

TEST(CsvReaderDeserialize, NestedRecordArraysOverContinuationRows) {
    auto orders = CsvReader::Deserialize<Order>(ReadFixture("nested_orders.csv"), ',');
    // The file has more data rows than orders, since a row with an empty first cell continues the
    // order above it.
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0].customer, "ann");
    ASSERT_EQ(orders[0].lines.size(), 2u);
    EXPECT_EQ(orders[0].lines[0].lineSku, "apple");
    EXPECT_EQ(orders[0].lines[0].lineCount, 2);
    EXPECT_EQ(orders[0].lines[0].note.noteText, "fresh");  // a nested record reads its element's row
    EXPECT_EQ(orders[0].lines[1].lineSku, "pear");
    // Order 2's own row has no line: its elements are the continuation rows up to order 3 only.
    ASSERT_EQ(orders[1].lines.size(), 1u);
    EXPECT_EQ(orders[1].lines[0].lineSku, "plum");
    ASSERT_EQ(orders[2].lines.size(), 1u);
    EXPECT_EQ(orders[2].lines[0].lineSku, "fig");
}

// Header names are compared without their underscores, so "_name" and "name" both mean the field
// name and clash. A capital letter is refused before that comparison, even when another cell would
// clash.
TEST(CsvReaderDeserialize, EveryErrorMessage) {
    struct Case {
        const char* what;
        // Kept as a function so that it throws inside ErrorOf and not while the table is being
        // built.
        std::function<void()> load;
        // Rows in messages count from 1 at the first data row, and columns from 0: "abc" under the
        // first name is row 1, column 0.
        std::string message;
    } cases[] = {
        {"upper-case header", [] { CsvReader::Deserialize<Named>("id,Name\n1,a", ','); }, "Key is not valid: Name"},
        {"level_id with levelId is refused for its case first",
         [] { CsvReader::Deserialize<Named>("level_id,levelId\n1,a", ','); }, "Key is not valid: levelId"},
        {"two cells naming one field", [] { CsvReader::Deserialize<Named>("id,name,_name\n1,a,b", ','); },
         "Key is duplicate: _name"},
        {"field without a column", [] { CsvReader::Deserialize<Named>("id\n1", ','); }, "Key is not exist: name"},
        {"nested record without a full name", [] { CsvReader::Deserialize<WithUnnamed>("id,text\n1,a", ','); },
         "Full name is nil"},
        {"element type not registered", [] { CsvReader::Deserialize<WithUnregistered>("id,text\n1,a", ','); },
         "Type is null: Korvel.CsvTools.Tests.Unregistered"},
        {"short row under a nested array",
         [] { CsvReader::Deserialize<Order>("order_id,customer,line_sku,line_count,note_text\n1,ann", ','); },
         "Row 1 has 2 cells and no cell at column 2"},
        {"unreadable integer", [] { CsvReader::Deserialize<Named>("id,name\nabc,a", ','); },
         "Cannot read \"abc\" as an integer (field id, row 1, column 0)"},
        {"float out of an integer's range", [] { CsvReader::Deserialize<Mixed>("count,small,big,rate,active,tint,values,words,switches\n1,40000.5", ','); },
         "\"40000.5\" is out of the field's range (field small, row 1, column 1)"},
        {"unreadable element of a bool array",
         [] { CsvReader::Deserialize<Mixed>("count,small,big,rate,active,tint,values,words,switches\n1,,,,,,,,true~yes", ','); },
         "Cannot read \"yes\" as true or false (field switches, row 1, column 8)"},
        {"header cell of underscores", [] { CsvReader::Deserialize<Named>("id,__,name\n1,2,3", ','); },
         "Key has no name: \"__\""},
        {"duplicate id", [] { CsvReader::DeserializeIdValue<Settings>("id,value\nlives,1\nlives,2", 0, 1); },
         "Id is duplicate: lives (rows 1 and 2)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.load), c.message) << c.what;
}

TEST(CsvReaderDeserialize, IdValueTableLogsMissingFields) {
    vel::ScopedLogCapture log;
    // The last two arguments are the column indexes of the id and of the value.
    Settings settings = CsvReader::DeserializeIdValue<Settings>("id,value\nspeed  ,0.5\ntitle,\"Hello, you\"\nother,1\n", 0, 1);
    EXPECT_FLOAT_EQ(settings.speed, 0.5f);  // the id's trailing blanks are dropped
    EXPECT_EQ(settings.title, "Hello, you");
    EXPECT_EQ(settings.lives, 3);
    // lives is a field without a row, so it is logged. The total of one below shows that "other",
    // a row without a field, gives no such line.
    EXPECT_EQ(log.Count("Miss lives"), 1u);
    EXPECT_EQ(log.Count("Miss "), 1u);
}

TEST(SerializableDictionary, ListsFollowTheMap) {
    Korvel::CsvTools::StringIntDictionary dictionary;
    dictionary["b"] = 2;
    dictionary["a"] = 1;
    // The lists are filled by this call and follow the map's sorted order, not the order of
    // insertion.
    dictionary.OnBeforeSerialize();
    EXPECT_EQ(dictionary.keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(dictionary.values, (std::vector<std::int32_t>{1, 2}));

    Korvel::CsvTools::StringStringDictionary texts;
    texts.emplace("stale", "x");
    // Keys and values pair up by position until the shorter list ends: k=1, j=2, k=3. "surplus"
    // has no value and is dropped, which leaves two entries.
    texts.keys = {"k", "j", "k", "surplus"};
    texts.values = {"1", "2", "3"};
    texts.OnAfterDeserialize();
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts["k"], "3");  // a later duplicate wins
    EXPECT_EQ(texts["j"], "2");
    // Loading replaces the map's contents, so the entry put in beforehand is gone.
    EXPECT_EQ(texts.count("stale"), 0u);
}
