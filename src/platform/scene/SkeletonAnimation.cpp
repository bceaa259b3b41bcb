#include "platform/scene/SkeletonAnimation.h"

#include "platform/core/Registry.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/SpriteSource.h"

VEL_REGISTER_COMPONENT(vel::SkeletonAnimation);

namespace vel {

SkeletonRenderer::Target SkeletonAnimation::MapTarget(RenderContext& context) {
    FlatPose pose = FlatPose::Of(transform());
    float z = pose.position.z;
    return {Affine2::FromTRS({pose.position.x, pose.position.y}, pose.rotation, pose.scale),
            [&context, z](Vector2 p) { return context.WorldToPixels({p.x, p.y, z}); }, context.PixelsPerUnit(),
            FlatPose::Of(context.camera().transform()).rotation};
}

}  // namespace vel
