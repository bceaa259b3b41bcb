#pragma once
// The file of an asset path ("Skeletons/Sample", "Pictures/Wall.png") for renderers that hand a
// file to the texture cache, with the reason as text when there is none, so that a renderer can
// say it once rather than every frame.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace vel {

/// Through Resources: the first asset root holding `assetPath` as given or with one of
/// `extensions` (".png") added. Nothing, with the reason in `error`, for a refused path (absolute,
/// "..") or a missing file; nothing is logged.
std::optional<std::filesystem::path> FindAssetFile(std::string_view assetPath,
                                                   std::initializer_list<std::string_view> extensions,
                                                   std::string& error);

}  // namespace vel
