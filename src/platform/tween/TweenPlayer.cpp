/*
 * Plays the one tween described by a component's template fields. Start hands over to Play, which
 * ends the previous run, has StartTween pick the tween for `kind`, then sets its curve, delay and
 * loops. The shared handle_ lets a later Play or Stop reach the running tween.
 */
#include "platform/tween/TweenPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/scene/SkeletonAnimation.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/ui/UiGraphic.h"

VEL_REGISTER_COMPONENT(vel::TweenPlayer);

namespace vel {

void TweenPlayer::Start() {
    if (playOnStart) Play();
}

TweenHandle TweenPlayer::Play() {
    // Ended without completion, so the value stays where it is and two tweens don't write it at
    // once.
    handle_.Kill();
    if (loops == 0 || loops < -1)
        Log::Errorf("{}: field 'loops': {} must be -1 (forever) or at least 1; it plays once", Describe(), loops);
    handle_ = StartTween();
    // These can follow creation because the start value is taken in a later step, once the delay
    // is over. The handle is empty when a fade found nothing to fade.
    if (handle_) handle_.SetEase(ease).SetDelay(delay).SetLoops(loops, yoyo ? LoopType::Yoyo : LoopType::Restart);
    return handle_;
}

TweenHandle TweenPlayer::StartTween() {
    Transform& t = transform();
    switch (kind) {
        case TweenKind::MoveX: return Tween::MoveX(t, to.x, duration);
        case TweenKind::MoveY: return Tween::MoveY(t, to.x, duration);
        case TweenKind::Move: return Tween::Move(t, to, duration);
        case TweenKind::LocalMove: return Tween::LocalMove(t, to, duration);
        case TweenKind::Scale: return Tween::Scale(t, to.x, duration);
        case TweenKind::Rotate: return Tween::Rotate(t, to, duration);
        case TweenKind::Fade: return StartFade();
    }
    // Reached only when `kind` holds a value outside the enum; Play skips the empty handle.
    return {};
}

// The colour lives on the drawing component, which is the tween's owner: destroying it ends the fade.
TweenHandle TweenPlayer::StartFade() {
    GameObject& o = gameObject();
    // The first match wins, so an object with both a sprite and an interface graphic fades only
    // the sprite. The lambdas hold a bare pointer, which is why the component is also passed as
    // owner: the step checks its life before calling them.
    if (auto* s = o.GetComponent<SpriteRenderer>())
        return Tween::FadeAlpha([s] { return s->color; }, [s](Color c) { s->color = c; }, to.x, duration, s);
    if (auto* g = o.GetComponent<UiGraphic>())
        return Tween::FadeAlpha([g] { return g->color; }, [g](Color c) { g->color = c; }, to.x, duration, g);
    if (auto* k = o.GetComponent<SkeletonAnimation>())
        return Tween::FadeAlpha([k] { return k->color; }, [k](Color c) { k->color = c; }, to.x, duration, k);
    Log::Errorf("{}: field 'kind': Fade needs a SpriteRenderer, a SkeletonAnimation or an interface graphic on the object",
                Describe());
    return {};
}

void TweenPlayer::Fields(FieldVisitor& f) {
    f("kind", kind)("to", to)("duration", duration)("delay", delay)("ease", ease);
    f("loops", loops)("yoyo", yoyo)("playOnStart", playOnStart);
}

void TweenPlayer::Methods(MethodVisitor& m) {
    m("Play", [this] { Play(); });
    m("Stop", [this] { Stop(); });
}

}  // namespace vel
