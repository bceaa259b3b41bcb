/*
 * Gives world renderers their depth key, the object's world z, and exposes the shared ordering and
 * masking settings as named fields.
 */
#include "platform/scene/Renderer.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace vel {

float Renderer::SortDepth() const { return transform().position().z; }

void Renderer::Fields(FieldVisitor& f) {
    f("sortingOrder", sortingOrder);
    f("maskInteraction", maskInteraction);
    f("drawOverInterface", drawOverInterface);
}

}  // namespace vel
