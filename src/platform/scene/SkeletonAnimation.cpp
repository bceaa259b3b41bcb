/*
 * Places a skeleton in the world by flattening the object's transform to a 2D pose, then leaves
 * the quads to the shared DrawSkeleton.
 */
#include "platform/scene/SkeletonAnimation.h"

#include "platform/core/Registry.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/SpriteSource.h"

VEL_REGISTER_COMPONENT(vel::SkeletonAnimation);

namespace vel {

void SkeletonAnimation::Draw(RenderContext& context) {
    FlatPose pose = FlatPose::Of(transform());
    float z = pose.position.z;
    // Every point is mapped at the object's own z. The camera's rotation becomes the offset: an
    // unturned attachment on an object at 30 degrees, seen by a camera at 10, is drawn at 20.
    Target target{Affine2::FromTRS({pose.position.x, pose.position.y}, pose.rotation, pose.scale),
                  [&context, z](Vector2 p) { return context.WorldToPixels({p.x, p.y, z}); }, context.PixelsPerUnit(),
                  FlatPose::Of(context.camera().transform()).rotation};
    DrawSkeleton(context, target, color);
}

void SkeletonAnimation::Fields(FieldVisitor& f) {
    SkeletonFields(f);
    f("color", color);
    Renderer::Fields(f);
}

}  // namespace vel
