/*
 * Adds the mask's picture, placed by its object's transform, to the caller's list of quads; when
 * no quad can be made, `out` stays as it was.
 */
#include "platform/scene/SpriteMask.h"

#include "platform/core/Registry.h"
#include "platform/scene/RenderSystem.h"

VEL_REGISTER_COMPONENT(vel::SpriteMask);

namespace vel {

void SpriteMask::AddMaskQuads(RenderContext& context, std::vector<QuadDraw>& out) {
    if (auto quad = sprite.Quad(context, FlatPose::Of(transform()), *this)) out.push_back(*quad);
}

void SpriteMask::Fields(FieldVisitor& f) {
    sprite.Fields(f);
    Renderer::Fields(f);
}

}  // namespace vel
