/*
 * Fills one level-design row from its table line, building the prefab path from the design id and
 * gathering the numbered columns into lists.
 */
#include "data/LevelDesign.h"

#include <fmt/format.h>

#include "data/ResourcesFolderPath.h"

namespace {

// Optional numbered columns: missing or empty cells leave no gap in the list.
std::vector<std::string> NumberedCells(const TableCells& map, std::string_view prefix, int count) {
    std::vector<std::string> cells;
    for (int i = 0; i < count; ++i) {
        // With only "hint_0" and "hint_2" filled the list has two entries, so a position in it is
        // not the column number.
        const std::string* cell = map.Optional(fmt::format("{}{}", prefix, i));
        if (cell && !cell->empty()) cells.push_back(*cell);
    }
    return cells;
}

}  // namespace

void LevelDesign::FillData(const TableCells& map) {
    level = map.Int32("level");
    levelIdOrigin = map.Int32("level_id_origin");
    // Design id 12 gives "Prefabs/Levels/Level12"; `level` plays no part in the path.
    prefabLevel = vel::AssetPath{fmt::format("{}Level{}", ResourcesFolderPath::FOLDER_LEVELS, levelIdOrigin)};
    hints = NumberedCells(map, "hint_", kHintColumns);
    texts = NumberedCells(map, "text_", kTextColumns);
    congratulation = map.Required("text_congratulation");
}
