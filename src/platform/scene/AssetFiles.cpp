#include "platform/scene/AssetFiles.h"

#include "platform/core/Engine.h"

namespace vel {
namespace {

bool SafeRelative(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::optional<std::filesystem::path> FindAssetFile(const Engine& engine, std::string_view assetPath,
                                                   std::initializer_list<std::string_view> extensions,
                                                   std::string& error) {
    std::filesystem::path relative{std::string(assetPath)};
    if (!SafeRelative(relative)) {
        error = "asset path '" + std::string(assetPath) + "' must be relative, without '..'";
        return std::nullopt;
    }
    std::error_code ec;
    for (const auto& root : engine.assetRoots()) {
        std::filesystem::path plain = root / relative;
        if (std::filesystem::is_regular_file(plain, ec)) return plain;
        for (std::string_view ext : extensions) {
            std::filesystem::path withExt = plain;
            withExt += std::string(ext);
            if (std::filesystem::is_regular_file(withExt, ec)) return withExt;
        }
    }
    error = "asset '" + std::string(assetPath) + "' not found under the asset roots";
    return std::nullopt;
}

}  // namespace vel
