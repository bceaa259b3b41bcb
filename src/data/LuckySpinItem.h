#pragma once
#include <cstdint>

#include "data/ItemText.h"
#include "data/TableCells.h"
#include "platform/core/Fields.h"

/// One slot of the reward wheel.
struct LuckySpinItem {
    std::int32_t slot = 0;
    Item item;         ///< from the item text of the column "resource"
    float rate = 0;    ///< the slot's weight

    LuckySpinItem() = default;
    /// Reads one line of the table; throws TableImportError naming the line and column.
    explicit LuckySpinItem(const TableCells& map);

    void Fields(vel::FieldVisitor& f) { f("slot", slot)("item", item)("rate", rate); }
};
