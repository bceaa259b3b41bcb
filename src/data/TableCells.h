#pragma once
// The cells of one imported table row, read with errors that name the table, the line and the column.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/CSVReader.h"

class TableCells {
public:
    /// `table` names the source in errors ("LevelDesign0"); the row must outlive this object.
    TableCells(std::string_view table, const CSVReader::NumberedRow& row) : table_(table), row_(row) {}

    /// The cell of a required column; a missing column is an error.
    const std::string& Required(std::string_view column) const;
    /// The cell of an optional column, or nullptr when the line has none.
    const std::string* Optional(std::string_view column) const;
    std::int32_t Int32(std::string_view column) const;
    /// A finite number, not negative.
    float Rate(std::string_view column) const;

    [[noreturn]] void Fail(std::string_view column, std::string_view problem) const;

private:
    std::string table_;
    const CSVReader::NumberedRow& row_;
};
