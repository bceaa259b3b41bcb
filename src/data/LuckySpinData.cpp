/*
 * Imports the reward wheel's table, building one slot from each CSV line through the LuckySpinItem
 * constructor.
 */
#include "data/LuckySpinData.h"

#include "data/CSVReader.h"
#include "data/TableAsset.h"

void LuckySpinData::LoadTextAsset(std::string_view csv, std::string_view source) {
    // A line that throws leaves the function before the move below, so the slots already held stay
    // as they were.
    std::vector<LuckySpinItem> items;
    for (const CSVReader::NumberedRow& line : CSVReader::ReadNumbered(csv, source))
        items.emplace_back(TableCells(source, line));
    luckySpinItems = std::move(items);
}

std::shared_ptr<LuckySpinData> vel::AssetTraits<LuckySpinData>::Load(const std::filesystem::path& file,
                                                                     std::string_view assetPath) {
    return TableAsset::Import<LuckySpinData>(file, assetPath, &LuckySpinData::LoadTextAsset);
}
