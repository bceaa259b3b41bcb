#pragma once
#include <stdexcept>

/// A table's text could not be imported; the message names the table, the line and the column.
class TableImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
