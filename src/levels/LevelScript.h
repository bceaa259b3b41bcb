#pragma once
// The vocabulary every level script shares: delayed steps and fades whose actions are bound to
// the level (a retry, skip or jump that destroys it runs none of them), the heroine borrowed and
// placed, clips played and stopped by asset path, objects shown and hidden, bubble texts, and the
// pointer in the world (ignoring presses meant for the interface).
#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/destructible/StampShape.h"
#include "platform/ui/Label.h"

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

    /// A local scale: one number for all three axes, or each its own.
    struct Scale {
        Scale(float uniform) : value{uniform, uniform, uniform} {}
        Scale(vel::Vector3 axes) : value(axes) {}
        vel::Vector3 value;
    };

    /// The level manager's heroine, or null with an error line naming the level.
    static MCController* Heroine(LevelBaseController& level);
    /// Re-parents her under `parent` keeping her world pose, then sets what the script states;
    /// a rotation left out keeps what the re-parenting left.
    static void PlaceHeroine(MCController& heroine, vel::Transform& parent, vel::Vector3 localPosition, Scale scale,
                             std::optional<vel::Vector3> localRotation = std::nullopt);
    /// Heroine, then PlaceHeroine under `parent`. Without a parent (an error line naming the level)
    /// she is returned where she stands.
    static MCController* TakeHeroine(LevelBaseController& level, const vel::Ref<vel::GameObject>& parent,
                                     vel::Vector3 localPosition, Scale scale,
                                     std::optional<vel::Vector3> localRotation = std::nullopt);

    static void Show(const vel::Ref<vel::GameObject>& object);
    static void Hide(const vel::Ref<vel::GameObject>& object);
    /// Plays the clip once or looping as a sound effect, so that the level's stop-all and the
    /// end-of-level window end it with the rest; an unset path is silent.
    static void Play(const vel::AssetPath& clip, bool loop = false);
    /// Stops the sound effects playing `clip`, if any are.
    static void Stop(const vel::AssetPath& clip);
    static void StopAllSounds();

    /// The bubble's text: the language file's text of `key`, kept by the label's LocalizeHelper
    /// when it has one, so that the text follows a change of language.
    static void SetText(const vel::Ref<vel::Label>& label, std::string_view key);
    /// Moves a bubble sideways so that its tail points at `speaker`, its body kept on the screen:
    /// one bubble of a template serves two speakers.
    static void PointBubbleAt(const vel::Ref<vel::GameObject>& bubble, const vel::Transform& speaker);

    /// A stamp's shape from an asset: the alpha of a PNG, or a vector shape in JSON (baked with its
    /// anti-aliased edge). Nothing, with an error line naming the asset, when it cannot be read.
    static std::optional<vel::StampShape> LoadStamp(const vel::AssetPath& asset);
    /// Erases along a finger's move from `from` to `to` (screen pixels) on every destructible
    /// sprite: `shape` `width` world units wide, stretched over the move's length (at least one
    /// unit) and turned along it.
    static void StampStroke(const vel::StampShape& shape, vel::Vector2 from, vel::Vector2 to, float width);

    /// The scene object of the first collider at the pointer's screen position (a zero-length
    /// cast at the world point under it), or null.
    static vel::GameObject* Tapped();
    /// The pointer's world point on the scene plane.
    static vel::Vector2 PointerWorld();
    /// The pointer this frame, unless the press it belongs to began on the interface.
    static bool PressedInWorld();
    static bool HeldInWorld();
    static bool ReleasedInWorld();
    /// World distance in the scene plane: depth is how a dragged thing is lifted, not where it is.
    static float PlaneDistance(const vel::Transform& a, const vel::Transform& b);

    /// One error line per unset reference, naming the level and the field; true when all are set.
    struct Required {
        std::string_view field;
        bool set;
    };
    static bool Check(const vel::Component& level, std::initializer_list<Required> fields);
};
