#pragma once
// Finds the file of an asset path ("Skeletons/Sample", "Pictures/Wall.png") under the engine's
// asset roots, for the renderers that load their own assets.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vel {

class Engine;

/// The first root holding `assetPath` as given or with one of `extensions` (".png") added.
/// Nothing, with the reason in `error`, for an absolute path, a ".." part or a missing file.
std::optional<std::filesystem::path> FindAssetFile(const Engine& engine, std::string_view assetPath,
                                                   std::initializer_list<std::string_view> extensions,
                                                   std::string& error);

}  // namespace vel
