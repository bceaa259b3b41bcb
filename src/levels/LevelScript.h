#pragma once
// The vocabulary every level script shares: delayed steps and fades whose actions are bound to
// the level (a retry, skip or jump that destroys it runs none of them), the heroine borrowed and
// placed, clips played by asset path, objects shown and hidden, and the world tap.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/destructible/StampShape.h"

namespace vel {
class Component;
class GameObject;
class Transform;
}  // namespace vel
class LevelBaseController;
class MCController;

class LevelScript {
public:
    using Action = std::function<void()>;

    /// Heroine facing right and facing left (local Euler angles).
    static constexpr vel::Vector3 kFaceRight{0, 0, 0};
    static constexpr vel::Vector3 kFaceLeft{0, 180, 0};

    /// Runs `action` `seconds` of game time from now, as the level's own delayed call.
    static void After(LevelBaseController& level, float seconds, Action action);
    /// The HUD's fade: `atBlack` runs at full black, bound to the level. Without a HUD in the
    /// scene (an error line) it runs at the moment full black would have come.
    static void Fade(LevelBaseController& level, Action atBlack);
    /// Bound to the level: does nothing once it is gone.
    static Action Bound(LevelBaseController& level, Action action);

    /// The level manager's heroine, or null with an error line naming the level.
    static MCController* Heroine(LevelBaseController& level);
    /// Re-parents her under `parent` keeping her world pose, then sets what the script states;
    /// a rotation left out keeps what the re-parenting left.
    static void PlaceHeroine(MCController& heroine, vel::Transform& parent, vel::Vector3 localPosition, float scale,
                             std::optional<vel::Vector3> localRotation = std::nullopt);

    static void Show(const vel::Ref<vel::GameObject>& object);
    static void Hide(const vel::Ref<vel::GameObject>& object);
    /// Plays the clip once or looping as a sound effect; an unset path is silent.
    static void Play(const vel::AssetPath& clip, bool loop = false);
    static void StopAllSounds();

    /// A stamp's shape from an asset: the alpha of a PNG, or a vector shape in JSON (baked with its
    /// anti-aliased edge). Nothing, with an error line naming the asset, when it cannot be read.
    static std::optional<vel::StampShape> LoadStamp(const vel::AssetPath& asset);

    /// The scene object of the first collider at the pointer's screen position (a zero-length
    /// cast at the world point under it), or null.
    static vel::GameObject* Tapped();

    /// One error line per unset reference, naming the level and the field; true when all are set.
    struct Required {
        std::string_view field;
        bool set;
    };
    static bool Check(const vel::Component& level, std::initializer_list<Required> fields);
};
