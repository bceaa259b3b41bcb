#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "data/LuckySpinItem.h"
#include "platform/assets/Resources.h"
#include "platform/core/Fields.h"

/// The reward wheel's slots, in the order of the table's lines.
struct LuckySpinData {
    std::vector<LuckySpinItem> luckySpinItems;

    /// Replaces every slot with the rows of `csv`; `source` names the table in errors.
    /// Throws TableImportError and leaves the table unchanged when a row cannot be read.
    void LoadTextAsset(std::string_view csv, std::string_view source);

    void Fields(vel::FieldVisitor& f) { f("luckySpinItems", luckySpinItems); }
};

/// `Resources::Load<LuckySpinData>("Configuration/LuckySpinData")` imports Configuration/LuckySpinData.csv.
template <> struct vel::AssetTraits<LuckySpinData> {
    static constexpr std::array<std::string_view, 1> extensions{".csv"};
    static std::shared_ptr<LuckySpinData> Load(const std::filesystem::path& file, std::string_view assetPath);
};
