#pragma once
#include <string_view>
#include <vector>

#include "data/LuckySpinItem.h"
#include "platform/core/Fields.h"

/// The reward wheel's slots, in the order of the table's lines.
struct LuckySpinData {
    std::vector<LuckySpinItem> luckySpinItems;

    /// Replaces every slot with the rows of `csv`; `source` names the table in errors.
    /// Throws TableImportError and leaves the table unchanged when a row cannot be read.
    void LoadTextAsset(std::string_view csv, std::string_view source);

    void Fields(vel::FieldVisitor& f) { f("luckySpinItems", luckySpinItems); }
};
