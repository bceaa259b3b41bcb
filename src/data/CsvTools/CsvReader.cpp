/*
 * Fills records from CSV tables by visiting their fields. ParseCsv makes rows of cells;
 * CreateArray maps the header to columns, picks the rows that start a record and calls Create for
 * each, which runs a CreateVisitor over the fields. Nested records and lists of records lead back
 * into Create, while simple fields and simple lists end in SetValue. CreateIdValue is a separate
 * entry for tables with one field per row. Bad tables raise CsvException, and fields set before
 * the throw keep their new values.
 */
#include "data/CsvTools/CsvReader.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <type_traits>
#include <variant>

#include "data/TextNumbers.h"
#include "platform/core/Log.h"

namespace Korvel::CsvTools {
namespace {

using Rows = CsvReader::Rows;
using Row = CsvReader::Row;

// Joins several lambdas into one callable for std::visit, which picks the best match for the held
// kind; a generic lambda takes the rest.
template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// For cells that must exist: a row too short for the column throws. The row index is not checked,
// so callers keep it below rows.size().
const std::string& Cell(const Rows& rows, int rowIndex, int column) {
    const Row& row = rows[static_cast<std::size_t>(rowIndex)];
    if (column < 0 || static_cast<std::size_t>(column) >= row.size())
        throw CsvException(fmt::format("Row {} has {} cells and no cell at column {}", rowIndex, row.size(), column));
    return row[static_cast<std::size_t>(column)];
}

// For cells that may be absent: null tells the caller to leave the field alone.
const std::string* CellIfAny(const Row& row, int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return nullptr;
    return &row[static_cast<std::size_t>(column)];
}

/// Learns the full name of a named record without filling anything.
class TypeNameProbe final : public vel::FieldVisitor, public RecordTypeListener {
public:
    std::string fullName;
    bool entered = false;
    void EnterType(std::string_view name) override {
        // Only the first announced name counts. The separate flag makes this hold even when that
        // name is empty.
        if (!entered) fullName = name;
        entered = true;
    }
    void Visit(std::string_view, vel::FieldRef) override {}
};

// Empty when the record announces no type name; the callers that need a name throw then.
std::string RecordFullName(const vel::field::Record& record) {
    TypeNameProbe probe;
    record.fields(probe);
    return probe.fullName;
}

// fullName is filled only for record elements, and may be empty even then.
struct ElementInfo {
    bool isRecord = false;
    std::string fullName;
};

/// Looks at one element of a list by adding a default element, visiting it and taking it away again.
ElementInfo ProbeElement(const vel::field::List& list) {
    struct Probe final : vel::FieldVisitor {
        ElementInfo info;
        void Visit(std::string_view, vel::FieldRef ref) override {
            if (auto* record = std::get_if<vel::field::Record>(&ref)) {
                info.isRecord = true;
                info.fullName = RecordFullName(*record);
            }
        }
    } probe;
    // Working one past the end leaves the existing elements alone and lets an empty list be
    // examined too.
    std::size_t size = list.size();
    list.resize(size + 1);
    list.visitElement(probe, size);
    list.resize(size);
    return probe.info;
}

// Builds the exception without throwing it; callers write the throw themselves, which keeps their
// control flow visible.
CsvException Unreadable(std::string_view text, std::string_view what, std::string_view where) {
    return CsvException(fmt::format("Cannot read \"{}\" as {} ({})", text, what, where));
}

// Recognizes signed 16, 32 and 64-bit fields by their lowest value. Unsigned fields and other
// widths get no rounding.
bool IsRoundedIntegerField(const vel::field::Int& field) {
    using L16 = std::numeric_limits<std::int16_t>;
    using L32 = std::numeric_limits<std::int32_t>;
    using L64 = std::numeric_limits<std::int64_t>;
    return !field.isUnsigned && (field.min == L16::min() || field.min == L32::min() || field.min == L64::min());
}

// Text with a point may be rounded, so 2.6 gives 3; other text must parse as an integer. The field
// is set only after all checks have passed.
void SetInt(const vel::field::Int& field, std::string_view text, bool allowFraction, std::string_view where) {
    std::optional<std::int64_t> value;
    if (allowFraction && text.find('.') != std::string_view::npos && IsRoundedIntegerField(field)) {
        std::optional<float> number = TextNumbers::ParseFloat(text);
        if (!number || !std::isfinite(*number)) throw Unreadable(text, "a number", where);
        double rounded = TextNumbers::RoundHalfEven(*number);
        // Checked before the cast, since casting a double out of range is undefined. The upper
        // limit is written as -min because that is a power of two and exact as a double, while the
        // largest 64-bit integer is not. For 16 bits, 32767 passes and 32768 fails.
        if (rounded < static_cast<double>(field.min) || rounded >= -static_cast<double>(field.min))
            throw CsvException(fmt::format("\"{}\" is out of the field's range ({})", text, where));
        value = static_cast<std::int64_t>(rounded);
    } else {
        value = TextNumbers::ParseInt64(text);
        if (!value) throw Unreadable(text, "an integer", where);
    }
    // Covers plain integers, and holds both branches to the field's own limits.
    if (*value < field.min || *value > field.max)
        throw CsvException(fmt::format("\"{}\" is out of the field's range {}..{} ({})", text, field.min, field.max, where));
    field.set(*value);
}

// Names are tried first and must match exactly, including case. Otherwise the text must be a
// number, which is stored whether or not a name has that value.
void SetEnum(const vel::field::Enum& field, std::string_view text, std::string_view where) {
    for (const auto& [name, value] : field.names) {
        if (name == text) {
            field.set(value);
            return;
        }
    }
    std::optional<std::int64_t> number = TextNumbers::ParseInt64(text);
    if (!number) throw Unreadable(text, "a value of the enumeration", where);
    field.set(*number);
}

/// The standard conversion of one text to a simple field; `allowFraction` enables the rounding rule.
void SetScalar(const vel::FieldRef& field, std::string_view text, bool allowFraction, std::string_view where) {
    std::visit(Overloaded{
                   [&](const vel::field::Int& f) { SetInt(f, text, allowFraction, where); },
                   [&](const vel::field::Float& f) {
                       // Stays empty when parsing fails. A single-precision field is parsed as
                       // float and then widened, so its value is rounded only once.
                       std::optional<double> value;
                       if (f.isDouble) value = TextNumbers::ParseDouble(text);
                       else if (auto single = TextNumbers::ParseFloat(text)) value = *single;
                       if (!value) throw Unreadable(text, "a number", where);
                       f.set(*value);
                   },
                   [&](const vel::field::Bool& f) {
                       // Blanks and case are ignored, so " TRUE " is accepted, but 1 and 0 are
                       // not.
                       std::string word(TextNumbers::TrimBlanks(text));
                       for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                       if (word == "true") f.set(true);
                       else if (word == "false") f.set(false);
                       else throw Unreadable(text, "true or false", where);
                   },
                   [&](const vel::field::String& f) { *f.value = std::string(text); },
                   [&](const vel::field::Enum& f) { SetEnum(f, text, where); },
                   [&](const vel::field::Asset& f) { f.value->path = std::string(text); },
                   [&](const auto&) {
                       // Takes the kinds not listed above, such as a list that is itself an
                       // element of a list.
                       throw CsvException(fmt::format("The CSV reader cannot fill this kind of field ({})", where));
                   },
               },
               field);
}

/// Sets one list element from a piece of an array cell.
class ElementSetter final : public vel::FieldVisitor {
public:
    // Keeps views only, so the cell text and `where` must outlive the setter.
    ElementSetter(std::string_view piece, std::string_view where) : piece_(piece), where_(where) {}
    // false turns rounding off: a piece with a point goes to the integer parser as it stands.
    void Visit(std::string_view, vel::FieldRef ref) override { SetScalar(ref, piece_, false, where_); }

private:
    std::string_view piece_;
    std::string_view where_;
};

// Both ',' and '~' separate, so "1~2,3" gives three elements. Empty pieces count too and reach
// SetScalar as empty text; a wholly empty cell was already turned away by SetValue.
void SetArray(const vel::field::List& list, std::string_view text, std::string_view where) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The extra round at i == text.size() stores the last piece, which has no separator after
        // it.
        if (i == text.size() || text[i] == ',' || text[i] == '~') {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // Shrinking to nothing first makes the elements start from defaults instead of keeping old
    // values.
    list.resize(0);
    list.resize(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        ElementSetter setter(pieces[i], where);
        list.visitElement(setter, i);
    }
}

/// Fills one record from the row at `index`, field by field in declaration order.
class CreateVisitor final : public vel::FieldVisitor {
public:
    // Rows and table are held by reference and must outlive the visitor.
    CreateVisitor(int index, int parentIndex, const Rows& rows, const CsvReader::KeyTable& table)
        : index_(index), parentIndex_(parentIndex), rows_(rows), table_(table) {}

    void Visit(std::string_view name, vel::FieldRef ref) override {
        if (auto* record = std::get_if<vel::field::Record>(&ref)) return CreateNested(*record);
        if (auto* list = std::get_if<vel::field::List>(&ref)) {
            // Lists need a probe because a list of records spreads over several rows, while a list
            // of simple values sits in one cell and falls through to CreateSimple.
            ElementInfo element = ProbeElement(*list);
            if (element.isRecord) return CreateRecordArray(*list, element.fullName);
        }
        CreateSimple(name, ref);
    }

private:
    void CreateSimple(std::string_view name, const vel::FieldRef& ref) {
        auto it = table_.find(name);
        // A simple field must have a column in the header; only its cell may be missing or empty,
        // and the field then keeps its value.
        if (it == table_.end()) throw CsvException("Key is not exist: " + std::string(name));
        const std::string* cell = CellIfAny(rows_[static_cast<std::size_t>(index_)], it->second);
        if (!cell) return;
        std::string where = fmt::format("field {}, row {}, column {}", name, index_, it->second);
        CsvReader::SetValue(ref, *cell, where);
    }

    // A nested record shares the row of its owner. Its own leftmost column becomes the parent
    // column, which bounds any record lists inside it.
    void CreateNested(const vel::field::Record& record) {
        std::string fullName = RecordFullName(record);
        if (fullName.empty()) throw CsvException("Full name is nil");
        const RecordType& type = CsvReader::GetType(fullName);
        CsvReader::Create(index_, CsvReader::GetObjectIndex(type, table_), rows_, table_, record.fields);
    }

    // Elements start at the record's own row and run down until the next parent row. The
    // registered type serves only to find the element's leftmost column; the filling goes through
    // the list's own elements.
    void CreateRecordArray(const vel::field::List& list, const std::string& fullName) {
        if (fullName.empty()) throw CsvException("Full name is nil");
        const RecordType& type = CsvReader::GetType(fullName);
        int objectIndex = CsvReader::GetObjectIndex(type, table_);
        auto [count, elementRows] = CsvReader::CountNumberElement(index_, objectIndex, parentIndex_, rows_);
        list.resize(0);
        list.resize(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            struct ElementCreator final : vel::FieldVisitor {
                int row, parent;
                const Rows& rows;
                const CsvReader::KeyTable& table;
                ElementCreator(int r, int p, const Rows& rs, const CsvReader::KeyTable& t)
                    : row(r), parent(p), rows(rs), table(t) {}
                void Visit(std::string_view, vel::FieldRef ref) override {
                    // std::get relies on Visit having probed the element as a record. The
                    // element's column is passed on as parent, so lists nested deeper stop at the
                    // next element.
                    CsvReader::Create(row, parent, rows, table, std::get<vel::field::Record>(ref).fields);
                }
            } creator(elementRows[static_cast<std::size_t>(k)], objectIndex, rows_, table_);
            list.visitElement(creator, static_cast<std::size_t>(k));
        }
    }

    int index_;
    int parentIndex_;
    const Rows& rows_;
    const CsvReader::KeyTable& table_;
};

}  // namespace

// A scanner with two states, inside and outside quotes. Blank lines produce no row, so row indexes
// can differ from the line numbers of the text.
CsvReader::Rows CsvReader::ParseCsv(std::string_view text, char separator) {
    text = TextNumbers::StripBom(text);
    Rows result;
    Row row;
    std::string buffer;
    bool inQuotes = false;
    // Gives '\0' past the end; hasNext is asked as well because the text could hold a real '\0'.
    auto next = [&](std::size_t i) { return i + 1 < text.size() ? text[i + 1] : '\0'; };
    auto hasNext = [&](std::size_t i) { return i + 1 < text.size(); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!inQuotes) {
            if (c == '\r' || c == '\n') {
                // An empty buffer adds no cell at a line end, so "a,b," gives two cells. This also
                // makes CR LF end a row just once: the second character finds nothing left to
                // store.
                if (!buffer.empty()) row.push_back(std::exchange(buffer, {}));
                if (!row.empty()) result.push_back(std::exchange(row, {}));
            } else if (c == separator) {
                row.push_back(std::exchange(buffer, {}));
            } else if (c == '"') {
                // Text already in the buffer stays, so ab"cd" becomes the single cell abcd.
                inQuotes = true;
            } else {
                buffer += c;
            }
            continue;
        }
        // Must come before the closing test, or the first of two doubled quotes would end the
        // cell.
        if ((c == '\\' || c == '"') && hasNext(i) && next(i) == '"') {
            buffer += '"';
            ++i;
        } else if (c == '"') {
            // The closing quote stores the cell at once, even an empty one. The separator behind
            // it is skipped, since it would otherwise add another, empty cell.
            row.push_back(std::exchange(buffer, {}));
            if (hasNext(i) && next(i) == separator) ++i;
            inQuotes = false;
        } else if (c == '\\' && hasNext(i) && next(i) == 'n') {
            // Only quoted cells turn a backslash and n into a line feed; real line ends inside
            // quotes are kept as they are.
            buffer += '\n';
            ++i;
        } else {
            buffer += c;
        }
    }
    // Stores the last row when the text ends without a line end or inside an open quote.
    if (!buffer.empty()) row.push_back(std::move(buffer));
    if (!row.empty()) result.push_back(std::move(row));
    return result;
}

void CsvReader::CreateArray(const Rows& rows, const std::function<void(std::size_t)>& resize,
                            const std::function<RecordFields(std::size_t)>& record) {
    if (rows.empty()) {
        resize(0);
        return;
    }
    // Starts at row 1, below the header. Column 0 is both object and parent, so the scan runs to
    // the end of the table and each row with a filled first cell starts a record; the others can
    // only add elements to lists.
    auto [count, indexes] = CountNumberElement(1, 0, 0, rows);
    KeyTable table = CreateKeyTable(rows[0]);
    // Resizing comes first because `record` is then asked for the fields of elements 0 to count -
    // 1.
    resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        Create(indexes[static_cast<std::size_t>(k)], 0, rows, table, record(static_cast<std::size_t>(k)));
}

// Maps converted names to column numbers. Duplicates are checked after conversion, so item_id and
// item__id collide as itemId.
CsvReader::KeyTable CsvReader::CreateKeyTable(const Row& header) {
    KeyTable table;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string& cell = header[i];
        if (!IsValidKeyFormat(cell)) throw CsvException("Key is not valid: " + cell);
        std::string name = ConvertSnakeCaseToCamelCase(cell);
        if (table.count(name)) throw CsvException("Key is duplicate: " + cell);
        table.emplace(std::move(name), static_cast<int>(i));
    }
    return table;
}

// The step that recursion returns to: `index` is the row to read and `parentIndex` the column
// whose next filled cell ends the record's lists.
void CsvReader::Create(int index, int parentIndex, const Rows& rows, const KeyTable& table, const RecordFields& type) {
    CreateVisitor visitor(index, parentIndex, rows, table);
    type(visitor);
}

// Returns the rows from rowIndex on that start an element, meaning that their objectIndex cell is
// filled. With parent column 0, object column 1 and the rows A,x then an empty cell and y then
// B,z, a start at the first gives two rows and stops at B. A row too short for a tested column
// throws.
std::pair<int, std::vector<int>> CsvReader::CountNumberElement(int rowIndex, int objectIndex, int parentIndex,
                                                               const Rows& rows) {
    std::vector<int> counted;
    for (int i = 0; static_cast<std::size_t>(rowIndex + i) < rows.size(); ++i) {
        int r = rowIndex + i;
        // The next parent row ends this record's elements, whatever its element cell holds.
        if (objectIndex != parentIndex && i > 0 && !Cell(rows, r, parentIndex).empty()) break;
        // A row without an element of this kind is passed over, but the scan goes on.
        if (Cell(rows, r, objectIndex).empty()) continue;
        counted.push_back(r);
    }
    return {static_cast<int>(counted.size()), std::move(counted)};
}

// The leftmost column among the type's fields stands for the whole element: fields in columns 4, 2
// and 5 give 2. kNoColumn comes back when the header has none of them.
int CsvReader::GetObjectIndex(const RecordType& type, const KeyTable& table) {
    int smallest = kNoColumn;
    for (const std::string& name : type.fieldNames()) {
        auto it = table.find(name);
        if (it != table.end() && it->second < smallest) smallest = it->second;
    }
    return smallest;
}

// An empty cell leaves the field as it was. Rounding of fractions applies to whole cells only, not
// to pieces of a list.
void CsvReader::SetValue(const vel::FieldRef& field, std::string_view text, std::string_view where) {
    if (text.empty()) return;
    if (auto* list = std::get_if<vel::field::List>(&field)) return SetArray(*list, text, where);
    SetScalar(field, text, true, where);
}

// Collects the ids first and then visits the fields, so the order of rows does not matter. Row 0
// is skipped as header, and ids lose trailing white space but not leading.
void CsvReader::CreateIdValue(const RecordFields& type, const Rows& rows, int idCol, int valCol) {
    std::map<std::string, int, std::less<>> ids;
    for (int r = 1; static_cast<std::size_t>(r) < rows.size(); ++r) {
        const std::string& cell = Cell(rows, r, idCol);
        if (cell.empty()) continue;
        std::string id(cell);
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        auto [it, added] = ids.emplace(id, r);
        if (!added) throw CsvException(fmt::format("Id is duplicate: {} (rows {} and {})", id, it->second, r));
    }
    struct IdValueVisitor final : vel::FieldVisitor {
        const Rows& rows;
        const std::map<std::string, int, std::less<>>& ids;
        int valCol;
        IdValueVisitor(const Rows& r, const std::map<std::string, int, std::less<>>& i, int v)
            : rows(r), ids(i), valCol(v) {}
        void Visit(std::string_view name, vel::FieldRef ref) override {
            // The id must equal the field name exactly, with no snake case conversion. A field
            // without a row is logged and keeps its value; an id without a field is ignored.
            auto it = ids.find(name);
            if (it == ids.end()) {
                vel::Log::Info("Miss " + std::string(name));
                return;
            }
            // One cell can hold a simple value or a list of them, but not a record.
            if (!IsPrimitive(ref))
                throw CsvException(fmt::format("Field {} cannot be read from an id/value table", name));
            const std::string* cell = CellIfAny(rows[static_cast<std::size_t>(it->second)], valCol);
            if (cell) SetValue(ref, *cell, fmt::format("field {}, row {}, column {}", name, it->second, valCol));
        }
    } visitor(rows, ids, valCol);
    type(visitor);
}

// Throws instead of returning null, so callers can use the reference directly.
const RecordType& CsvReader::GetType(std::string_view fullName) {
    const RecordType* type = RecordTypeRegistry::Instance().Find(fullName);
    if (!type) throw CsvException("Type is null: " + std::string(fullName));
    return *type;
}

// Refuses only the capitals A to Z. An empty key passes here and is turned down by
// ConvertSnakeCaseToCamelCase.
bool CsvReader::IsValidKeyFormat(std::string_view key) {
    for (char c : key)
        if (c >= 'A' && c <= 'Z') return false;
    return true;
}

// The first piece stays as it is and later ones get a capital: item_id becomes itemId.
std::string CsvReader::ConvertSnakeCaseToCamelCase(std::string_view snakeCase) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= snakeCase.size(); ++i) {
        if (i == snakeCase.size() || snakeCase[i] == '_') {
            // Skips the empty pieces of leading, trailing and doubled underscores, so piece[0]
            // below exists: _a__b becomes aB.
            if (i > start) pieces.push_back(snakeCase.substr(start, i - start));
            start = i + 1;
        }
    }
    if (pieces.empty()) throw CsvException(fmt::format("Key has no name: \"{}\"", snakeCase));
    std::string name(pieces[0]);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        std::string piece(pieces[i]);
        // Other first characters are kept, so slot_2 becomes slot2.
        if (piece[0] >= 'a' && piece[0] <= 'z') piece[0] = static_cast<char>(piece[0] - 'a' + 'A');
        name += piece;
    }
    return name;
}

// Lists of simple elements count as primitive because SetValue can fill them from one cell. The
// probe briefly resizes the list.
bool CsvReader::IsPrimitive(const vel::FieldRef& field) {
    if (std::holds_alternative<vel::field::Record>(field)) return false;
    if (auto* list = std::get_if<vel::field::List>(&field)) return !ProbeElement(*list).isRecord;
    return true;
}

// Empty when the elements are not records.
std::string CsvReader::GetElementTypeFromFieldInfo(const vel::field::List& field) {
    return ProbeElement(field).fullName;
}

}  // namespace Korvel::CsvTools
