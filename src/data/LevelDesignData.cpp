#include "data/LevelDesignData.h"

#include "data/CSVReader.h"

void LevelDesignData::LoadTextAsset(std::string_view csv, std::string_view source) {
    std::vector<LevelDesign> rows;
    for (const CSVReader::NumberedRow& line : CSVReader::ReadNumbered(csv)) {
        LevelDesign row;
        row.FillData(TableCells(source, line));
        rows.push_back(std::move(row));
    }
    dataLevels = std::move(rows);
}
