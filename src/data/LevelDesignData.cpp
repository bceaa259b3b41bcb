/*
 * Imports a level-design table: TableAsset::Import reads the file and hands its text to
 * LoadTextAsset, which turns each CSV line into a row.
 */
#include "data/LevelDesignData.h"

#include "data/CSVReader.h"
#include "data/TableAsset.h"

void LevelDesignData::LoadTextAsset(std::string_view csv, std::string_view source) {
    // Rows gather in a local vector that replaces the member only after the last line is read, so
    // a throw midway keeps the old table.
    std::vector<LevelDesign> rows;
    for (const CSVReader::NumberedRow& line : CSVReader::ReadNumbered(csv, source)) {
        LevelDesign row;
        row.FillData(TableCells(source, line));
        rows.push_back(std::move(row));
    }
    dataLevels = std::move(rows);
}

std::shared_ptr<LevelDesignData> vel::AssetTraits<LevelDesignData>::Load(const std::filesystem::path& file,
                                                                         std::string_view assetPath) {
    return TableAsset::Import<LevelDesignData>(file, assetPath, &LevelDesignData::LoadTextAsset);
}
