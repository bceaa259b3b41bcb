#pragma once
// A skeleton in the world: skeleton space is the object's space (one skeleton unit a world
// unit before the transform's scale).
#include "platform/scene/SkeletonRenderer.h"

namespace vel {

class SkeletonAnimation : public SkeletonRenderer {
protected:
    Target MapTarget(RenderContext& context) override;
};

}  // namespace vel
