#pragma once
// A tween set up in a template, for objects that move or fade without code of their own (a
// floating cloud, a pulsing button, a screen fade-in):
//
//   {"type": "vel.TweenPlayer", "fields": {"kind": "MoveY", "to": [2, 0, 0], "duration": 1.5,
//                                          "loops": -1, "yoyo": true, "ease": "InOutSine"}}
//
// `to` is the goal: a position, local position or Euler angles (degrees); for MoveX, MoveY,
// Scale (uniform) and Fade (alpha) only `to.x` is used. Fade fades the SpriteRenderer, the
// SkeletonAnimation or the interface graphic (image, label) on the same object.
#include <array>
#include <string_view>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace vel {

enum class TweenKind { MoveX, MoveY, Move, LocalMove, Scale, Rotate, Fade };

class TweenPlayer : public Component {
public:
    TweenKind kind = TweenKind::Move;
    Vector3 to;
    float duration = 1;  ///< seconds of one play, scaled time
    float delay = 0;     ///< seconds before the start value is taken
    Ease ease = Ease::OutQuad;
    int loops = 1;       ///< plays in all; -1 forever
    bool yoyo = false;   ///< every other play runs backwards
    bool playOnStart = true;

    /// Starts the tween from where the target is now, replacing one this player still runs. A
    /// Fade with nothing to fade on the object logs one error line and starts nothing.
    TweenHandle Play();
    /// Stops the running tween where it is.
    void Stop() { handle_.Kill(); }
    bool IsPlaying() const { return handle_.IsActive(); }

    void Start() override;
    void Fields(FieldVisitor& f) override;
    void Methods(MethodVisitor& m) override;

private:
    TweenHandle StartTween();
    TweenHandle StartFade();

    TweenHandle handle_;
};

}  // namespace vel

template <> struct vel::EnumNames<vel::TweenKind> {
    static constexpr std::array<std::pair<std::string_view, vel::TweenKind>, 7> values{{
        {"MoveX", vel::TweenKind::MoveX},
        {"MoveY", vel::TweenKind::MoveY},
        {"Move", vel::TweenKind::Move},
        {"LocalMove", vel::TweenKind::LocalMove},
        {"Scale", vel::TweenKind::Scale},
        {"Rotate", vel::TweenKind::Rotate},
        {"Fade", vel::TweenKind::Fade},
    }};
};
