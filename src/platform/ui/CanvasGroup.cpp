/*
 * Exposes a group's settings and checks whether an object's groups let it interact.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace vel {

VEL_REGISTER_COMPONENT(vel::CanvasGroup);

void CanvasGroup::Fields(FieldVisitor& f) {
    f("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts);
}

bool GroupsAllowInteraction(GameObject& object) {
    // One enabled, non-interactable group on the way to the root is enough to refuse; disabled
    // groups don't count.
    for (Transform* t = &object.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

}  // namespace vel
