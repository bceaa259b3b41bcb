/*
 * Builds tweens of transforms, colors and plain values and hands them to a TweenSystem. Each Tween
 * function describes its target through Of and gives Make a getter, a setter and an interpolation,
 * which Make wraps into the begin and apply closures of a shared TweenState. A TweenHandle changes
 * that same state afterwards. The Kill functions and IsTweening find tweens by the target and
 * owner addresses stored in it. The closures hold references to transforms and color targets and
 * do not keep them alive.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace vel {
namespace {

// What a tween is tied to. The name goes into messages, and life shows whether the object was
// destroyed. The key identifies the exact target and owner the GameObject it belongs to; this code
// only compares their addresses.
struct Target {
    Engine& engine;
    std::string name;
    std::shared_ptr<ObjectLife> life;
    const void* key = nullptr;
    const GameObject* owner = nullptr;
};

// A transform's tween is filed under its GameObject, as both key and owner.
Target Of(Transform& t) {
    GameObject& o = t.gameObject();
    return {o.engine(), o.Path(), o.life(), &o, &o};
}

// A component is its own key with its GameObject as owner, so its tweens can be killed alone or
// along with the object's. A null owner gives no life, key or owner: no Kill by object matches
// such a tween, only its handle or KillAll.
Target Of(const Object* owner) {
    if (auto* c = dynamic_cast<const Component*>(owner)) return {c->engine(), c->Describe(), c->life(), c, &c->gameObject()};
    if (auto* o = dynamic_cast<const GameObject*>(owner)) return {o->engine(), o->Path(), o->life(), o, o};
    if (owner) return {Engine::Current(), owner->name(), owner->life(), owner, nullptr};
    return {Engine::Current(), "a value", nullptr, nullptr, nullptr};
}

// Negative, infinite and NaN durations are logged and become 0, while 0 itself passes without a
// message.
float CheckedDuration(float duration, const std::string& what) {
    if (std::isfinite(duration) && duration >= 0) return duration;
    Log::Errorf("the tween {} has a duration of {} s; it must be 0 or more seconds, so it ends at once", what, duration);
    return 0;
}

// A tween of a value from wherever it is when the tween starts to `to`.
template <class V, class Get, class Set, class Lerp>
TweenHandle Make(Target target, const char* kind, float duration, V to, Get get, Set set, Lerp lerp) {
    auto state = std::make_shared<detail::TweenState>();
    state->what = std::string(kind) + " of " + target.name;
    state->life = std::move(target.life);
    state->target = target.key;
    state->owner = target.owner;
    // CheckedDuration names the tween in its error, so what must be set before this.
    state->duration = CheckedDuration(duration, state->what);
    // Shared by both closures: begin writes the start value and apply reads it. The value is thus
    // taken when begin runs, not when the tween is created, and begin must run before apply.
    auto start = std::make_shared<V>();
    state->begin = [start, get] { *start = get(); };
    state->apply = [start, to, set, lerp](float p) { set(lerp(*start, to, p)); };
    return TweenSystem::Of(target.engine).Add(std::move(state));
}

// p is not clamped, so a curve that overshoots carries through: from 0 to 100, p = 1.1 gives 110.
float LerpFloat(float a, float b, float p) { return a + (b - a) * p; }
Vector3 LerpVector(Vector3 a, Vector3 b, float p) { return a + (b - a) * p; }
Color LerpColor(Color a, Color b, float p) { return Color::Lerp(a, b, p); }
// Adds a share of DeltaAngle per axis instead of b - a: from 350 to 10, a difference of 20 gives
// 360 halfway, where plain interpolation would swing back through 180.
Vector3 LerpAngles(Vector3 a, Vector3 b, float p) {
    return {a.x + Mathf::DeltaAngle(a.x, b.x) * p, a.y + Mathf::DeltaAngle(a.y, b.y) * p,
            a.z + Mathf::DeltaAngle(a.z, b.z) * p};
}

}  // namespace

// --- handle ---

TweenHandle& TweenHandle::SetEase(Ease ease) {
    // Like the other setters, does nothing on an empty handle but still returns it, so chained
    // calls work.
    if (state_) state_->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Ignored once the tween has started. Negative, infinite and NaN delays become 0.
    if (state_ && !state_->started) state_->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (state_) {
        // Any negative count is stored as -1, and 0 is raised to 1.
        state_->loops = count < 0 ? -1 : std::max(1, count);
        state_->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (state_) state_->ignoreTimeScale = ignore;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    // A second Kill, or one after the tween has ended, does nothing. Without complete only the
    // flag is set, so the value stays where it is and onComplete is not called from here.
    if (!state_ || state_->done) return;
    if (complete) TweenSystem::Finish(*state_);
    else state_->done = true;
}

// Also false once the target is destroyed, even if done has not been set yet.
bool TweenHandle::IsActive() const { return state_ && !state_->done && !(state_->life && state_->life->destroyed); }

// --- transforms ---

TweenHandle Tween::MoveX(Transform& t, float to, float duration) {
    // The setter reads the position afresh and replaces only x, so a MoveY on the same transform
    // can run at the same time. The transform is captured by reference and must exist whenever the
    // closures run.
    return Make(Of(t), "MoveX", duration, to, [&t] { return t.position().x; },
                [&t](float x) { Vector3 p = t.position(); p.x = x; t.set_position(p); }, LerpFloat);
}

TweenHandle Tween::MoveY(Transform& t, float to, float duration) {
    return Make(Of(t), "MoveY", duration, to, [&t] { return t.position().y; },
                [&t](float y) { Vector3 p = t.position(); p.y = y; t.set_position(p); }, LerpFloat);
}

TweenHandle Tween::Move(Transform& t, Vector3 to, float duration) {
    return Make(Of(t), "Move", duration, to, [&t] { return t.position(); }, [&t](Vector3 p) { t.set_position(p); },
                LerpVector);
}

// Same scheme as MoveX, but reads and writes the position relative to the parent.
TweenHandle Tween::LocalMoveX(Transform& t, float to, float duration) {
    return Make(Of(t), "LocalMoveX", duration, to, [&t] { return t.localPosition().x; },
                [&t](float x) { Vector3 p = t.localPosition(); p.x = x; t.set_localPosition(p); }, LerpFloat);
}

TweenHandle Tween::LocalMoveY(Transform& t, float to, float duration) {
    return Make(Of(t), "LocalMoveY", duration, to, [&t] { return t.localPosition().y; },
                [&t](float y) { Vector3 p = t.localPosition(); p.y = y; t.set_localPosition(p); }, LerpFloat);
}

TweenHandle Tween::LocalMove(Transform& t, Vector3 to, float duration) {
    return Make(Of(t), "LocalMove", duration, to, [&t] { return t.localPosition(); },
                [&t](Vector3 p) { t.set_localPosition(p); }, LerpVector);
}

// A single number scales all three axes to the same value.
TweenHandle Tween::Scale(Transform& t, float to, float duration) { return Scale(t, Vector3{to, to, to}, duration); }

TweenHandle Tween::Scale(Transform& t, Vector3 to, float duration) {
    return Make(Of(t), "Scale", duration, to, [&t] { return t.localScale(); }, [&t](Vector3 s) { t.set_localScale(s); },
                LerpVector);
}

TweenHandle Tween::Rotate(Transform& t, Vector3 to, float duration) {
    return Make(Of(t), "Rotate", duration, to, [&t] { return t.eulerAngles(); },
                [&t](Vector3 e) { t.set_eulerAngles(e); }, LerpAngles);
}

TweenHandle Tween::LocalRotate(Transform& t, Vector3 to, float duration) {
    return Make(Of(t), "LocalRotate", duration, to, [&t] { return t.localEulerAngles(); },
                [&t](Vector3 e) { t.set_localEulerAngles(e); }, LerpAngles);
}

// --- colours and values ---

TweenHandle Tween::Fade(IColorTarget& target, float toAlpha, float duration) {
    // The cast looks for the Object behind the color interface. A target that is not an Object
    // gives null, so its tween has no life to watch and cannot be found by target.
    return FadeAlpha([&target] { return target.GetColor(); }, [&target](vel::Color c) { target.SetColor(c); }, toAlpha,
                     duration, dynamic_cast<const Object*>(&target));
}

TweenHandle Tween::ToColor(IColorTarget& target, vel::Color to, float duration) {
    // Unlike Fade, this writes a whole color on each step, so an alpha set elsewhere in the
    // meantime is overwritten.
    return Make(Of(dynamic_cast<const Object*>(&target)), "Color", duration, to, [&target] { return target.GetColor(); },
                [&target](vel::Color c) { target.SetColor(c); }, LerpColor);
}

TweenHandle Tween::FadeAlpha(std::function<vel::Color()> get, std::function<void(vel::Color)> set, float toAlpha,
                             float duration, const Object* owner) {
    // Only the alpha moves: the colour's other channels are read fresh each frame.
    return Make(Of(owner), "Fade", duration, toAlpha, [get] { return get().a; },
                [get, set](float a) { vel::Color c = get(); c.a = a; set(c); }, LerpFloat);
}

TweenHandle Tween::To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                      const Object* owner) {
    // Without an owner nothing ties the tween to an object, so whatever get and set refer to must
    // outlive it.
    return Make(Of(owner), "To", duration, to, std::move(get), std::move(set), LerpFloat);
}

// --- killing ---

namespace {
// Matches by owner, so it also takes in the tweens of the object's components, whose key is the
// component itself.
int KillOwnedBy(const GameObject& object, bool complete) {
    return TweenSystem::Of(object.engine()).Kill([&](const detail::TweenState& t) { return t.owner == &object; }, complete);
}
}  // namespace

int Tween::Kill(GameObject& target, bool complete) { return KillOwnedBy(target, complete); }

// Goes through the GameObject, so it reaches further than the transform: tweens on the object's
// other components end too.
int Tween::Kill(Transform& target, bool complete) { return Kill(target.gameObject(), complete); }

int Tween::Kill(const Object& target, bool complete) {
    // A GameObject passed as a plain Object still gets the wide match by owner. Other objects
    // match by key alone, so killing one component's tweens leaves those of its siblings running.
    if (auto* o = dynamic_cast<const GameObject*>(&target)) return KillOwnedBy(*o, complete);
    return TweenSystem::Current().Kill([&](const detail::TweenState& t) { return t.target == &target; }, complete);
}

int Tween::KillAll(bool complete) {
    return TweenSystem::Current().Kill([](const detail::TweenState&) { return true; }, complete);
}

bool Tween::IsTweening(const Object& target) {
    auto* object = dynamic_cast<const GameObject*>(&target);
    // A GameObject counts as tweening when one of its components is; another object only when it
    // is itself the key.
    return TweenSystem::Current().Any(
        [&](const detail::TweenState& t) { return t.target == &target || (object && t.owner == object); });
}

// --- the game's names ---

TweenHandle DOMove(Transform& t, Vector3 to, float d) { return Tween::Move(t, to, d); }
TweenHandle DOMoveX(Transform& t, float to, float d) { return Tween::MoveX(t, to, d); }
TweenHandle DOMoveY(Transform& t, float to, float d) { return Tween::MoveY(t, to, d); }
TweenHandle DOLocalMove(Transform& t, Vector3 to, float d) { return Tween::LocalMove(t, to, d); }
TweenHandle DOLocalMoveX(Transform& t, float to, float d) { return Tween::LocalMoveX(t, to, d); }
TweenHandle DOLocalMoveY(Transform& t, float to, float d) { return Tween::LocalMoveY(t, to, d); }
TweenHandle DOScale(Transform& t, float to, float d) { return Tween::Scale(t, to, d); }
TweenHandle DOScale(Transform& t, Vector3 to, float d) { return Tween::Scale(t, to, d); }
TweenHandle DORotate(Transform& t, Vector3 to, float d) { return Tween::Rotate(t, to, d); }
TweenHandle DOLocalRotate(Transform& t, Vector3 to, float d) { return Tween::LocalRotate(t, to, d); }
TweenHandle DOFade(IColorTarget& target, float to, float d) { return Tween::Fade(target, to, d); }
TweenHandle DOColor(IColorTarget& target, Color to, float d) { return Tween::ToColor(target, to, d); }
// Through Tween::Kill this ends the tweens of the whole GameObject, not just those started on the
// transform.
int DOKill(Transform& t, bool complete) { return Tween::Kill(t, complete); }
int DOKill(GameObject& o, bool complete) { return Tween::Kill(o, complete); }

}  // namespace vel
