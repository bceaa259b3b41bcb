/*
 * Reads one wheel slot from a table line.
 */
#include "data/LuckySpinItem.h"

#include <stdexcept>

LuckySpinItem::LuckySpinItem(const TableCells& map) {
    slot = map.Int32("slot");
    // The item parser knows nothing of tables, so its message is passed to Fail together with the
    // column.
    try {
        item = ParseItemStrict(map.Required("resource"));
    } catch (const std::invalid_argument& e) {
        map.Fail("resource", e.what());
    }
    rate = map.Rate("rate");
}
