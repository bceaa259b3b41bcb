#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "data/TableCells.h"
#include "platform/core/Fields.h"

/// One row of a level-design table: which template a level plays and its hint keys.
struct LevelDesign {
    static constexpr int kTextColumns = 5;   ///< "text_0" to "text_4"
    static constexpr int kHintColumns = 15;  ///< "hint_0" to "hint_14"

    std::int32_t level = 0;
    std::int32_t levelIdOrigin = 0;   ///< the design id; also reported to analytics
    std::vector<std::string> texts;
    std::vector<std::string> hints;   ///< keys of the localization category "localize", in column order
    vel::AssetPath prefabLevel;       ///< "Prefabs/Levels/Level<design id>"
    std::string congratulation;

    /// Fills the row from one line of the table; throws TableImportError naming the line and column.
    void FillData(const TableCells& map);

    void Fields(vel::FieldVisitor& f) {
        f("level", level)("levelIdOrigin", levelIdOrigin)("texts", texts)("hints", hints)("prefabLevel", prefabLevel)(
            "congratulation", congratulation);
    }
};
