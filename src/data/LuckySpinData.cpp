#include "data/LuckySpinData.h"

#include "data/CSVReader.h"

void LuckySpinData::LoadTextAsset(std::string_view csv, std::string_view source) {
    std::vector<LuckySpinItem> items;
    for (const CSVReader::NumberedRow& line : CSVReader::ReadNumbered(csv))
        items.emplace_back(TableCells(source, line));
    luckySpinItems = std::move(items);
}
