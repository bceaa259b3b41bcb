/*
 * Holds the path rules, the cache clean-up and the text file loader behind Resources::Load. Paths
 * are checked before they are joined to an asset root, so a lookup cannot climb out with "..".
 * What the loaders log here becomes the error text that Load hands to its caller.
 */
#include "platform/assets/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/core/Log.h"

namespace vel {

bool Resources::IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos || std::filesystem::path(path).has_root_name())
        return false;
    std::size_t start = 0;
    // Compares whole segments, so "a/../b" is refused and "a..b" passes. A trailing slash leaves
    // start equal to the size, where substr still gives an empty part.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string Resources::RefusalText(std::string_view path) {
    return fmt::format("asset path '{}' refused: asset paths are relative, '/'-separated and without '..'", path);
}

bool Resources::CheckPath(std::string_view path) {
    if (IsValidPath(path)) return true;
    Log::Error(RefusalText(path));
    return false;
}

bool Resources::IsFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload makes an unreadable location count as no file instead of throwing.
    return std::filesystem::is_regular_file(file, ec);
}

void Resources::UnloadUnusedAssets() {
    // A count of 1 is the cache's own reference.
    std::erase_if(Cache(), [](const auto& entry) { return entry.second.use_count() == 1; });
    Engine::Current().Static<Store>().failures.clear();  // a file mended since may be read again
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Errorf("cannot open '{}'", file.string());
        return std::nullopt;
    }
    // An empty file sets the fail bit on this stream, not on the input, and so yields an empty
    // string.
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Log::Errorf("cannot read '{}'", file.string());
        return std::nullopt;
    }
    return text.str();
}

std::shared_ptr<TextAsset> AssetTraits<TextAsset>::Load(const std::filesystem::path& file, std::string_view) {
    auto text = ReadTextFile(file);
    if (!text) return nullptr;
    auto asset = std::make_shared<TextAsset>();
    asset->name = file.stem().string();
    asset->text = std::move(*text);
    return asset;
}

}  // namespace vel
