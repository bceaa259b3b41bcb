#pragma once
#include <string_view>
#include <vector>

#include "data/LevelDesign.h"
#include "platform/core/Fields.h"

/// A level-design table: the row of level n is `dataLevels[n - 1]`.
struct LevelDesignData {
    std::vector<LevelDesign> dataLevels;

    /// Replaces every row with the rows of `csv`; `source` names the table in errors.
    /// Throws TableImportError and leaves the table unchanged when a row cannot be read.
    void LoadTextAsset(std::string_view csv, std::string_view source);

    void Fields(vel::FieldVisitor& f) { f("dataLevels", dataLevels); }
};
