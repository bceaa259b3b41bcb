#pragma once
// Reads the text of a language asset by its asset path ("Localization/en/localize").
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Korvel::Localization {

/// The file's text, or nothing when there is no such asset.
using LanguageAssetLoader = std::function<std::optional<std::string>(std::string_view assetPath)>;

/// The text asset at `assetPath` from the current engine's asset store (Resources::Load<TextAsset>:
/// the asset roots in order, `<assetPath>.json` for the language files). Absolute paths and ".."
/// are refused with an error line and give nothing.
std::optional<std::string> ReadLanguageAsset(std::string_view assetPath);

}  // namespace Korvel::Localization
