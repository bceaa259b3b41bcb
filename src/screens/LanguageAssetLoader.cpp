/*
 * Turns an asset path into the text stored there; a refused path and a failed load both return
 * nullopt, and this code logs only the refusal.
 */
#include "screens/LanguageAssetLoader.h"

#include <memory>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace Korvel::Localization {

std::optional<std::string> ReadLanguageAsset(std::string_view assetPath) {
    if (!vel::Resources::IsValidPath(assetPath)) {
        vel::Log::Errorf("language asset path refused (absolute or with \"..\"): \"{}\"", assetPath);
        return std::nullopt;
    }
    std::shared_ptr<vel::TextAsset> asset = vel::Resources::Load<vel::TextAsset>(assetPath);
    if (!asset) return std::nullopt;
    return asset->text;
}

}  // namespace Korvel::Localization
