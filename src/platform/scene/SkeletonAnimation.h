#pragma once
// A skeleton in the world: skeleton space is the object's space (one skeleton unit a world unit
// before the transform's scale), sorted and masked like every world renderer.
#include "platform/scene/Renderer.h"
#include "platform/scene/SkeletonBehaviour.h"

namespace vel {

class SkeletonAnimation : public Renderer, public SkeletonBehaviour {
public:
    SkeletonAnimation() : SkeletonBehaviour(static_cast<Component&>(*this)) {}

    /// Tint over the whole skeleton (clips fade it through the alpha).
    Color color = Color::white();

    void Start() override { StartSkeleton(); }
    void Update() override { UpdateSkeleton(); }
    void Draw(RenderContext& context) override;
    void Fields(FieldVisitor& f) override;
};

}  // namespace vel
