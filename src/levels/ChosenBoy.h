#pragma once
// The boy the heroine chose in level 7, placed by every later level that shows the couple: the
// stored choice picks one of two templates, built under the level's boy parent at his spot.
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/SkeletonAnimation.h"

namespace vel {
class Transform;
}

class ChosenBoy {
public:
    /// Plain preference written by level 7: 0 (or absent) the modest boy, anything else the rich one.
    static constexpr std::string_view kPrefKey = "Selected_Boy";
    /// Local positions under the boy parent; the two templates stand on their feet a little differently.
    static constexpr vel::Vector3 kGiauPosition{0.41f, -3.58f, 1};
    static constexpr vel::Vector3 kNgheoPosition{0.37f, -3.71f, 1};

    /// The stored choice: true for the rich boy.
    static bool IsGiau();
    /// Writes the choice and flushes it at once: a choice paid for with a video must survive a crash.
    /// False (the store has logged why) when it could not reach the disk.
    static bool Store(int value);

    /// Builds the chosen boy's template under `parent` with local Euler rotation `localEuler` at his
    /// spot, and returns his skeleton. Null, with an error line naming `who` and the template, when it
    /// cannot be built or holds no skeleton.
    static vel::SkeletonAnimation* Place(const vel::AssetPath& ngheoPrefab, const vel::AssetPath& giauPrefab,
                                         vel::Transform& parent, vel::Vector3 localEuler, std::string_view who);
};
