#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "data/SoundElement.h"
#include "platform/assets/Resources.h"
#include "platform/core/Fields.h"

/// The sound table, edited by hand as JSON: {"soundElements": [{"soundName": "Win", ...}]}.
struct SoundData {
    std::vector<SoundElement> soundElements;

    /// Replaces the entries with those of the JSON text; `source` names the file in errors.
    /// Every entry needs "soundName", "audioType" and "clip"; unknown members are refused.
    /// Throws TableImportError and leaves the table unchanged on any fault.
    void LoadJson(std::string_view json, std::string_view source);

    void Fields(vel::FieldVisitor& f) { f("soundElements", soundElements); }
};

/// `Resources::Load<SoundData>("Configuration/SoundData")` reads Configuration/SoundData.json.
template <> struct vel::AssetTraits<SoundData> {
    static constexpr std::array<std::string_view, 1> extensions{".json"};
    static std::shared_ptr<SoundData> Load(const std::filesystem::path& file, std::string_view assetPath);
};
