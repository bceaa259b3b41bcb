#pragma once
// A mask in the world: the alpha of its picture (shape or PNG) decides where the renderers with
// a mask interaction show. It is never drawn itself.
#include "platform/scene/Renderer.h"
#include "platform/scene/SpriteSource.h"

namespace vel {

class SpriteMask : public Renderer {
public:
    SpriteSource sprite;

    void Draw(RenderContext& /*context*/) override {}
    bool IsMask() const override { return true; }
    void AddMaskQuads(RenderContext& context, std::vector<QuadDraw>& out) override;
    void Fields(FieldVisitor& f) override;
};

}  // namespace vel
