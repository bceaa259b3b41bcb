#pragma once
// The typed CSV reader: comma-separated text to arrays of records. The header row names the
// record's fields in snake case; a row with a value in the first column starts a record, and the
// rows beneath it with an empty first column continue its nested record arrays. Id/value tables
// fill one record, a row per field. Records describe themselves with `Fields(FieldVisitor&)`.
#include <climits>
#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/CsvTools/RecordTypeRegistry.h"
#include "platform/core/Fields.h"

namespace Korvel::CsvTools {

/// Every failure of the reader: the whole deserialization ends and nothing is returned.
class CsvException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CsvReader {
public:
    using Row = std::vector<std::string>;
    using Rows = std::vector<Row>;
    /// Field name (camel case) to column index, built from the header row.
    using KeyTable = std::map<std::string, int, std::less<>>;
    /// Walks one record's fields with a visitor.
    using RecordFields = std::function<void(vel::FieldVisitor&)>;

    static Rows ParseCsv(std::string_view text, char separator);

    template <class T> static std::vector<T> Deserialize(std::string_view text, char separator) {
        return Deserialize<T>(ParseCsv(text, separator));
    }
    template <class T> static std::vector<T> Deserialize(const Rows& rows) {
        std::vector<T> records;
        CreateArray(rows, [&records](std::size_t n) { records.assign(n, T{}); },
                    [&records](std::size_t k) -> RecordFields {
                        return [&records, k](vel::FieldVisitor& v) { records[k].Fields(v); };
                    });
        return records;
    }

    template <class T> static T DeserializeIdValue(std::string_view text, int id_col, int value_col) {
        return DeserializeIdValue<T>(ParseCsv(text, ','), id_col, value_col);
    }
    template <class T> static T DeserializeIdValue(const Rows& rows, int id_col, int value_col) {
        T record{};
        CreateIdValue([&record](vel::FieldVisitor& v) { record.Fields(v); }, rows, id_col, value_col);
        return record;
    }

    // The steps, public so that they can be checked one by one.
    /// Sizes the output with `resize`, then fills record k through `record(k)`.
    static void CreateArray(const Rows& rows, const std::function<void(std::size_t)>& resize,
                            const std::function<RecordFields(std::size_t)>& record);
    static KeyTable CreateKeyTable(const Row& header);
    static void Create(int index, int parentIndex, const Rows& rows, const KeyTable& table,
                       const RecordFields& type);
    static std::pair<int, std::vector<int>> CountNumberElement(int rowIndex, int objectIndex, int parentIndex,
                                                               const Rows& rows);
    static int GetObjectIndex(const RecordType& type, const KeyTable& table);
    /// `where` names the field and cell in conversion errors.
    static void SetValue(const vel::FieldRef& field, std::string_view text, std::string_view where);
    static void CreateIdValue(const RecordFields& type, const Rows& rows, int idCol, int valCol);
    static const RecordType& GetType(std::string_view fullName);
    static bool IsValidKeyFormat(std::string_view key);
    static std::string ConvertSnakeCaseToCamelCase(std::string_view snakeCase);
    /// A field that the reader fills from one cell: a scalar, text, an enumeration or an array of these.
    static bool IsPrimitive(const vel::FieldRef& field);
    /// The full name of a record array's element type; empty when the elements are not named records.
    static std::string GetElementTypeFromFieldInfo(const vel::field::List& field);

    static constexpr int kNoColumn = INT_MAX;
};

}  // namespace Korvel::CsvTools
