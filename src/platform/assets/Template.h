#pragma once
// A template (prefab): a JSON tree of objects with transforms and components, loaded by asset path
// ("Prefabs/Levels/Level1" -> assets/Prefabs/Levels/Level1.json). Instantiate builds it into the scene.
// The format is described in assets/README.md.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/assets/Resources.h"
#include "platform/core/Fields.h"

namespace vel {

class GameObject;
class Transform;

struct Template {
    std::string assetPath;       // "Prefabs/Door"; empty for a template made from text
    std::filesystem::path file;  // where it was read from, for messages
    nlohmann::json root;

    /// The name used in messages: the file when there is one, else the asset path.
    std::string Source() const;
    /// Parses template text; null with an error line (naming `source`, line and column) when it is not JSON.
    static std::shared_ptr<Template> Parse(std::string_view text, std::string assetPath, std::filesystem::path file = {});
};

template <> struct AssetTraits<Template> {
    static constexpr std::array<std::string_view, 1> extensions{".json"};
    static std::shared_ptr<Template> Load(const std::filesystem::path& file, std::string_view assetPath);
};

/// Builds the template at `templatePath` under `parent` (a new root when null). Awake and OnEnable of
/// the new components run once the whole tree and its references exist. Null, with one error line
/// naming the file, the object path and the field, when the template is missing or malformed.
GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
GameObject* Instantiate(const AssetPath& templatePath, Transform* parent = nullptr);
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
/// Clones a live object and its subtree: components re-made by type name with their fields copied;
/// references into the original subtree point into the clone, others are kept.
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);

/// Builds every object of a scene file's "objects" list as roots of the active scene; false (after
/// one error line, with what was built destroyed) when one of them is malformed.
bool InstantiateSceneObjects(const Template& scene);

}  // namespace vel
