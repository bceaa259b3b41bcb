#pragma once
// What an interface image shows when it names a sprite asset: "Sprites/Coin" is the bitmap
// Sprites/Coin.png or the vector shape in Sprites/Coin.json, under the first asset root that has it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/ShapeDesc.h"

namespace vel {

struct UiSprite {
    std::optional<ShapeDesc> shape;
    std::string pngFile;  ///< absolute path, when the sprite is a bitmap
};

/// The sprite at `path`, or nothing with the reason in `error` (naming the path, or the file and
/// field of a bad shape). Absolute paths and ".." are refused.
std::optional<UiSprite> LoadUiSprite(const std::vector<std::filesystem::path>& roots, std::string_view path,
                                     std::string& error);

}  // namespace vel
