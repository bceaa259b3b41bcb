/*
 * Loops one of two configured animations on an interface skeleton. Pick and Idle are registered by
 * name for the scene's events, and both end in Play, which sets track 0 and turns a missing
 * skeleton or a skeleton data error into a log line.
 */
#include "levels/SpineHandle.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(SpineHandle);

void SpineHandle::Fields(vel::FieldVisitor& f) {
    f("_skeletonGraphic", _skeletonGraphic)("pickAnim", pickAnim)("idleAnim", idleAnim);
}

void SpineHandle::Methods(vel::MethodVisitor& m) {
    m("Pick", [this] { Pick(); });
    m("Idle", [this] { Idle(); });
}

void SpineHandle::Awake() {
    // A reference set in the template wins. The lookup may still find nothing, which Play reports
    // on each call.
    if (!_skeletonGraphic)
        _skeletonGraphic = vel::Ref<vel::SkeletonGraphic>(gameObject().GetComponent<vel::SkeletonGraphic>());
}

void SpineHandle::Pick() { Play(pickAnim, "pickAnim"); }

void SpineHandle::Idle() { Play(idleAnim, "idleAnim"); }

// `field` serves only the missing-skeleton message, where it tells which setting was asked for.
void SpineHandle::Play(const std::string& animation, const char* field) {
    if (!_skeletonGraphic) {
        vel::Log::Errorf("{}: no SkeletonGraphic to play {} \"{}\" on", Describe(), field, animation);
        return;
    }
    try {
        _skeletonGraphic->animationState().SetAnimation(0, animation, true);
    } catch (const vel::SkeletonDataError& e) {
        vel::Log::Errorf("{}: {}", Describe(), e.what());
    }
}
