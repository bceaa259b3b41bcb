/*
 * Gives templates the canvas's sorting order and modal flag, and fetches UiSystem on waking.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Registry.h"
#include "platform/ui/UiSystem.h"

namespace vel {

VEL_REGISTER_COMPONENT(vel::Canvas);

void Canvas::Awake() { UiSystem::Of(engine()); }

void Canvas::Fields(FieldVisitor& f) { f("sortingOrder", sortingOrder)("modal", modal); }

}  // namespace vel
