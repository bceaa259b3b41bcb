#pragma once
// A skeleton on the interface: the object's position is a point of the 720x1280 reference
// screen (pixels, origin bottom left) and `pixelsPerUnit` reference pixels make a skeleton unit.
// Sorted and masked with the world renderers.
#include "platform/scene/SkeletonRenderer.h"

namespace vel {

class SkeletonGraphic : public SkeletonRenderer {
public:
    float pixelsPerUnit = 100;
    void Fields(FieldVisitor& f) override;

protected:
    Target MapTarget(RenderContext& context) override;
};

}  // namespace vel
