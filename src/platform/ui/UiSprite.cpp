/*
 * Finds a sprite by searching the asset roots in order and returns either a bitmap's file name,
 * left undecoded, or a parsed vector shape. Failures come back as text in the error argument.
 */
#include "platform/ui/UiSprite.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>


namespace vel {

namespace {
bool IsSafeRelative(const std::filesystem::path& p) {
    if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole path parts, so a name such as "a..b" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

std::optional<UiSprite> LoadUiSprite(const std::vector<std::filesystem::path>& roots, std::string_view path,
                                     std::string& error) {
    std::filesystem::path relative{std::string(path)};
    if (!IsSafeRelative(relative)) {
        error = fmt::format("sprite '{}': only relative asset paths without '..' are allowed", path);
        return std::nullopt;
    }
    for (const auto& root : roots) {
        std::filesystem::path png = root / relative, json = root / relative;
        // Appending keeps dots in the name: "Icons/v1.2" becomes "Icons/v1.2.png", where replacing
        // the extension would lose the ".2".
        png += ".png";
        json += ".json";
        std::error_code ec;
        // The bitmap wins over a shape in the same root, and an earlier root wins over a later
        // one.
        if (std::filesystem::is_regular_file(png, ec)) return UiSprite{std::nullopt, png.string()};
        if (!std::filesystem::is_regular_file(json, ec)) continue;
        std::ifstream in(json);
        try {
            nlohmann::json doc = nlohmann::json::parse(in);
            return UiSprite{ShapeDesc::FromJson(doc), {}};
        } catch (const std::exception& e) {
            // A shape that exists but cannot be read ends the search; later roots are not tried.
            error = fmt::format("sprite {}: {}", json.string(), e.what());
            return std::nullopt;
        }
    }
    error = fmt::format("sprite '{}': no {}.png or {}.json under the asset roots", path, path, path);
    return std::nullopt;
}

}  // namespace vel
