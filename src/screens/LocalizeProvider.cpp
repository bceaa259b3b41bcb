#include "screens/LocalizeProvider.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "screens/Localization.h"

namespace Korvel::Localization {

std::string LocalizeProvider::Get(std::string_view category, std::string_view key) {
    auto it = data.find(category);
    const std::optional<LanguageData>& asset = it != data.end() ? it->second : LoadCategory(category);
    // A category without its file has said so in one error line; its lookups stay quiet.
    if (!asset) return {};
    if (const auto text = asset->data.find(key); text != asset->data.end()) return text->second;
    vel::Log::Infof("Key is not exist: {}-{} the key is not in the category", category, key);
    return {};
}

const std::optional<LanguageData>& LocalizeProvider::LoadCategory(std::string_view category) {
    if (category.empty()) throw std::invalid_argument("category is empty");
    if (data.count(category) != 0) throw std::invalid_argument("category is exist: " + std::string(category));
    const std::string path = "Localization/" + localization.localCultureInfo().folder() + "/" + std::string(category);
    std::optional<LanguageData> asset;
    if (const auto text = localization.assetLoader()(path)) {
        try {
            asset = LanguageData::Parse(*text, path);
        } catch (const LanguageDataError& e) {
            // A broken file reads like a missing one: lookups give "" and the game goes on.
            vel::Log::Error(e.what());
        }
    } else {
        vel::Log::Errorf("{}: no language file ({}.json under the asset roots) for the culture {}; its texts are empty",
                         path, path, localization.localCultureInfo().name());
    }
    return data.emplace(std::string(category), std::move(asset)).first->second;
}

}  // namespace Korvel::Localization
