#pragma once
// What the scripts of levels 4 to 6 do over and over: borrow and place the heroine, fade through
// the HUD with actions bound to the level, play the level's clips, and read the pointer in the
// world (its point, the object under it) while ignoring presses meant for the interface.
#include <functional>
#include <string_view>

#include "levels/MCController.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

class StoryLevel {
public:
    /// The level manager's heroine under `parent`, keeping her world pose, then the local values
    /// given (none given: what the re-parenting left). Null, with an error line, without a heroine.
    static MCController* PlaceHeroine(vel::Component& level, vel::GameObject* parent, const vel::Vector3* rotation,
                                      const vel::Vector3* scale, const vel::Vector3* position);
    /// The HUD's fade; `atBlack` runs at full black, only while `level` lives.
    static void Fade(vel::Component& level, std::function<void()> atBlack);
    /// Runs `action` after `seconds` of game time, never once `level` is gone.
    static void After(vel::Component& level, float seconds, std::function<void()> action);
    /// Plays a clip of the level's template as a sound effect; an empty path plays nothing.
    static void Play(const vel::AssetPath& clip, bool loop);
    static void StopSounds();

    /// The pointer this frame, unless the press it belongs to began on the interface.
    static bool PressedInWorld();
    static bool HeldInWorld();
    static bool ReleasedInWorld();
    /// The pointer's world point on the scene plane.
    static vel::Vector2 PointerWorld();
    /// The object of the topmost collider at the pointer (a zero-length ray cast), or null.
    static vel::GameObject* ObjectUnderPointer();
    /// World distance in the scene plane: depth is how a dragged thing is lifted, not where it is.
    static float PlaneDistance(const vel::Transform& a, const vel::Transform& b);

    /// The bubble's text: the language file's text of `key`, kept by the label's LocalizeHelper
    /// when it has one, so that the text follows a change of language.
    static void SetText(const vel::Ref<vel::Label>& label, std::string_view key);
    static void SetActive(const vel::Ref<vel::GameObject>& object, bool active);
    /// Moves a bubble sideways so that its tail points at `speaker`, its body kept on the screen:
    /// one bubble of the template serves two speakers.
    static void PointBubbleAt(const vel::Ref<vel::GameObject>& bubble, const vel::Transform& speaker);
};
