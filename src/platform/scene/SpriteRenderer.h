#pragma once
// A picture in the world: a vector shape or a PNG asset, tinted, flipped, placed by its
// object's transform (position, rotation about z, scale) and sized in world units.
#include "platform/scene/Renderer.h"
#include "platform/scene/SpriteSource.h"

namespace vel {

class SpriteRenderer : public Renderer {
public:
    SpriteSource sprite;
    /// Multiplies the picture's colour and alpha.
    Color color = Color::white();
    bool flipX = false, flipY = false;

    void Draw(RenderContext& context) override;
    /// The quad drawn this frame, or nothing when the picture cannot be made.
    std::optional<QuadDraw> MakeQuad(RenderContext& context);
    void Fields(FieldVisitor& f) override;
};

}  // namespace vel
