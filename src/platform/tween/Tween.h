#pragma once
// Tweens: a value moved from where it is when the tween starts to a goal over a duration, eased.
//
//   Tween::MoveX(hero.transform(), 8, 2.5f).OnComplete([this] { Step2(); });
//   DOScale(hulk.transform(), 1.5f, 1).SetEase(Ease::OutBack);
//
// Durations are scaled seconds unless SetIgnoreTimeScale(true). The default curve is OutQuad.
// A tween keeps running while its target is inactive and ends silently (no completion) the
// moment its target is destroyed. The engine's TweenSystem drives them at FramePhase::Tweens.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace vel {

class Component;
class Engine;
class GameObject;
class Transform;

/// Anything with a colour that can be faded (sprites, images, labels).
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenState;
}

/// A running tween. Copies share the tween; a handle to a finished tween does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    TweenHandle& SetEase(Ease ease);
    /// Waits this many seconds (of the tween's own time) before it starts and takes its start value.
    TweenHandle& SetDelay(float seconds);
    /// Plays `count` times in all (-1: forever); Yoyo plays every other time backwards.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Real time instead of scaled time: the tween goes on while the time scale is 0.
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    TweenHandle& SetUpdate(bool ignoreTimeScale) { return SetIgnoreTimeScale(ignoreTimeScale); }
    /// Runs once, after the last value is set; an exception from it is logged.
    TweenHandle& OnComplete(std::function<void()> callback);

    /// Stops where it is; with `complete` it first jumps to the end and runs its completion.
    void Kill(bool complete = false);
    /// Jumps to the end and runs its completion now.
    void Complete() { Kill(true); }
    /// True until it completes, is killed or its target is destroyed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

private:
    std::shared_ptr<detail::TweenState> state_;
};

class Tween {
public:
    // World position.
    static TweenHandle MoveX(Transform& target, float to, float duration);
    static TweenHandle MoveY(Transform& target, float to, float duration);
    static TweenHandle Move(Transform& target, Vector3 to, float duration);
    // Local position.
    static TweenHandle LocalMoveX(Transform& target, float to, float duration);
    static TweenHandle LocalMoveY(Transform& target, float to, float duration);
    static TweenHandle LocalMove(Transform& target, Vector3 to, float duration);
    // Local scale.
    static TweenHandle Scale(Transform& target, float to, float duration);
    static TweenHandle Scale(Transform& target, Vector3 to, float duration);
    /// World Euler angles in degrees, each axis the shortest way round (350 to 10 passes 0).
    static TweenHandle Rotate(Transform& target, Vector3 toEuler, float duration);
    static TweenHandle LocalRotate(Transform& target, Vector3 toEuler, float duration);
    /// The alpha of anything with a colour; a target that is a component ends the tween with it.
    static TweenHandle Fade(IColorTarget& target, float toAlpha, float duration);
    static TweenHandle ToColor(IColorTarget& target, vel::Color to, float duration);
    /// Alpha through a getter and setter; `owner` (optional) ends the tween when destroyed.
    static TweenHandle FadeAlpha(std::function<vel::Color()> get, std::function<void(vel::Color)> set, float toAlpha,
                                 float duration, const Object* owner = nullptr);
    /// Any float through a getter and setter; `owner` (optional) ends the tween when destroyed.
    static TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                          const Object* owner = nullptr);

    /// Kills the tweens of an object: its transform's and its components' (no completion). Returns how many.
    static int Kill(GameObject& target, bool complete = false);
    static int Kill(Transform& target, bool complete = false);
    /// Kills the tweens whose target is this component, or this owner of a To/FadeAlpha tween.
    static int Kill(const Object& target, bool complete = false);
    /// Every tween of the current engine.
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);
};

// The names the game's scripts use.
TweenHandle DOMove(Transform& target, Vector3 to, float duration);
TweenHandle DOMoveX(Transform& target, float to, float duration);
TweenHandle DOMoveY(Transform& target, float to, float duration);
TweenHandle DOLocalMove(Transform& target, Vector3 to, float duration);
TweenHandle DOLocalMoveX(Transform& target, float to, float duration);
TweenHandle DOLocalMoveY(Transform& target, float to, float duration);
TweenHandle DOScale(Transform& target, float to, float duration);
TweenHandle DOScale(Transform& target, Vector3 to, float duration);
TweenHandle DORotate(Transform& target, Vector3 toEuler, float duration);
TweenHandle DOLocalRotate(Transform& target, Vector3 toEuler, float duration);
TweenHandle DOFade(IColorTarget& target, float toAlpha, float duration);
TweenHandle DOColor(IColorTarget& target, Color to, float duration);
int DOKill(Transform& target, bool complete = false);
int DOKill(GameObject& target, bool complete = false);

}  // namespace vel
