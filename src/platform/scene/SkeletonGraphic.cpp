#include "platform/scene/SkeletonGraphic.h"

#include "platform/core/Registry.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/SpriteSource.h"

VEL_REGISTER_COMPONENT(vel::SkeletonGraphic);

namespace vel {

SkeletonRenderer::Target SkeletonGraphic::MapTarget(RenderContext& context) {
    FlatPose pose = FlatPose::Of(transform());
    return {Affine2::FromTRS({pose.position.x, pose.position.y}, pose.rotation, pose.scale * pixelsPerUnit),
            [&context](Vector2 p) { return context.ScreenToPixels(p); }, context.view().Scale(), 0};
}

void SkeletonGraphic::Fields(FieldVisitor& f) {
    SkeletonRenderer::Fields(f);
    f("pixelsPerUnit", pixelsPerUnit);
}

}  // namespace vel
