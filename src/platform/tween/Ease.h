#pragma once
// Easing curves: each maps normalised time 0..1 to progress (0 at the start, 1 at the end; the
// back and elastic curves overshoot in between).
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"

namespace vel {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};

/// Progress at normalised time `t` (clamped to 0..1); exactly 0 at 0 and 1 at 1 for every curve.
float Evaluate(Ease ease, float t);
/// "OutQuad", "outquad" or "Ease.OutQuad"; nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace vel

template <> struct vel::EnumNames<vel::Ease> {
    static constexpr std::array<std::pair<std::string_view, vel::Ease>, 25> values{{
        {"Linear", vel::Ease::Linear},
        {"InQuad", vel::Ease::InQuad}, {"OutQuad", vel::Ease::OutQuad}, {"InOutQuad", vel::Ease::InOutQuad},
        {"InCubic", vel::Ease::InCubic}, {"OutCubic", vel::Ease::OutCubic}, {"InOutCubic", vel::Ease::InOutCubic},
        {"InQuart", vel::Ease::InQuart}, {"OutQuart", vel::Ease::OutQuart}, {"InOutQuart", vel::Ease::InOutQuart},
        {"InSine", vel::Ease::InSine}, {"OutSine", vel::Ease::OutSine}, {"InOutSine", vel::Ease::InOutSine},
        {"InExpo", vel::Ease::InExpo}, {"OutExpo", vel::Ease::OutExpo}, {"InOutExpo", vel::Ease::InOutExpo},
        {"InBack", vel::Ease::InBack}, {"OutBack", vel::Ease::OutBack}, {"InOutBack", vel::Ease::InOutBack},
        {"InBounce", vel::Ease::InBounce}, {"OutBounce", vel::Ease::OutBounce}, {"InOutBounce", vel::Ease::InOutBounce},
        {"InElastic", vel::Ease::InElastic}, {"OutElastic", vel::Ease::OutElastic},
        {"InOutElastic", vel::Ease::InOutElastic},
    }};
};
