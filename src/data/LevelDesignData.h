#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "data/LevelDesign.h"
#include "platform/assets/Resources.h"
#include "platform/core/Fields.h"

/// A level-design table: the row of level n is `dataLevels[n - 1]`.
struct LevelDesignData {
    std::vector<LevelDesign> dataLevels;

    /// Replaces every row with the rows of `csv`; `source` names the table in errors.
    /// Throws TableImportError and leaves the table unchanged when a row cannot be read.
    void LoadTextAsset(std::string_view csv, std::string_view source);

    void Fields(vel::FieldVisitor& f) { f("dataLevels", dataLevels); }
};

/// `Resources::Load<LevelDesignData>("Configuration/LevelDesign0")` imports Configuration/LevelDesign0.csv.
template <> struct vel::AssetTraits<LevelDesignData> {
    static constexpr std::array<std::string_view, 1> extensions{".csv"};
    static std::shared_ptr<LevelDesignData> Load(const std::filesystem::path& file, std::string_view assetPath);
};
