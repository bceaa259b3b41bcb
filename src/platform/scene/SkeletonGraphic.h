#pragma once
// A skeleton on the interface, drawn by its canvas in hierarchy order: the skeleton's origin sits
// at the pivot of the object's interface rectangle and `pixelsPerUnit` reference pixels make one
// skeleton unit (the rectangle's own turn and scale apply too).
#include "platform/scene/SkeletonBehaviour.h"
#include "platform/ui/UiGraphic.h"

namespace vel {

class SkeletonGraphic : public UiGraphic, public SkeletonBehaviour {
public:
    SkeletonGraphic() : SkeletonBehaviour(static_cast<Component&>(*this)) { raycastTarget = false; }

    float pixelsPerUnit = 100;

    void Start() override { StartSkeleton(); }
    void Update() override { UpdateSkeleton(); }
    void Draw(RenderContext& context, const UiLayout& layout, float groupAlpha) override;
    void Fields(FieldVisitor& f) override;
};

}  // namespace vel
