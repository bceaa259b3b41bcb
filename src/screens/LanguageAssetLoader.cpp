#include "screens/LanguageAssetLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace Korvel::Localization {

namespace {

bool IsSafeAssetPath(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_path()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::optional<std::string> ReadLanguageAsset(std::string_view assetPath) {
    const std::filesystem::path relative{std::string(assetPath)};
    if (!IsSafeAssetPath(relative)) {
        vel::Log::Errorf("language asset path refused (absolute or with \"..\"): \"{}\"", assetPath);
        return std::nullopt;
    }
    for (const auto& root : vel::Engine::Current().assetRoots()) {
        std::filesystem::path file = root / relative;
        file += ".json";
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            vel::Log::Errorf("cannot read language asset {}", file.string());
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return std::nullopt;
}

}  // namespace Korvel::Localization
