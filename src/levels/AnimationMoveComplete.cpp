/*
 * Offers CompleteAnimation under its name through Methods, so an event can call it; an empty
 * callback is skipped.
 */
#include "levels/AnimationMoveComplete.h"

#include "platform/core/Methods.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(AnimationMoveComplete);

void AnimationMoveComplete::CompleteAnimation() {
    if (completeAnimation) completeAnimation();
}

void AnimationMoveComplete::Methods(vel::MethodVisitor& m) {
    m("CompleteAnimation", [this] { CompleteAnimation(); });
}
