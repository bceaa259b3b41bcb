/*
 * Finds the file of an asset path by letting Resources search with the caller's extensions. The
 * path is checked before the search, so a refused path and a missing file get different texts in
 * error; on success error keeps what it held.
 */
#include "platform/scene/AssetFiles.h"

#include <vector>

#include "platform/assets/Resources.h"

namespace vel {

std::optional<std::filesystem::path> FindAssetFile(std::string_view assetPath,
                                                   std::initializer_list<std::string_view> extensions,
                                                   std::string& error) {
    if (!Resources::IsValidPath(assetPath)) {
        error = "asset path '" + std::string(assetPath) + "' refused: it must be relative, '/'-separated, without '..'";
        return std::nullopt;
    }
    std::vector<std::string_view> tried{""};
    tried.insert(tried.end(), extensions);
    if (auto file = Resources::FindFile(assetPath, tried)) return file;
    error = "asset '" + std::string(assetPath) + "' not found under the asset roots";
    return std::nullopt;
}

}  // namespace vel
