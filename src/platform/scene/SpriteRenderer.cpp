/*
 * Turns a sprite's picture into one quad per draw. MakeQuad takes the quad from an enabled
 * DestructibleSprite on the same object, or else from the SpriteSource, both placed by the same
 * pose, then adds flips and tint. Draw sends it to the device, or draws nothing without a quad.
 */
#include "platform/scene/SpriteRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/scene/DestructibleSprite.h"
#include "platform/scene/RenderSystem.h"

VEL_REGISTER_COMPONENT(vel::SpriteRenderer);

namespace vel {

std::optional<QuadDraw> SpriteRenderer::MakeQuad(RenderContext& context) {
    FlatPose pose = FlatPose::Of(transform());
    std::optional<QuadDraw> quad;
    // A destructible picture draws its own erased pixels in place of the plain picture.
    DestructibleSprite* destructible = gameObject().GetComponent<DestructibleSprite>();
    if (destructible && destructible->enabled()) quad = destructible->Quad(context, pose);
    else quad = sprite.Quad(context, pose, *this);
    if (!quad) return std::nullopt;
    // Inequality acts as exclusive or, so a mirror from a negative scale and a set flipX cancel
    // out.
    quad->flipX = quad->flipX != flipX;
    quad->flipY = quad->flipY != flipY;
    quad->tint = color;
    return quad;
}

void SpriteRenderer::Draw(RenderContext& context) {
    if (auto quad = MakeQuad(context)) context.device().DrawQuad(*quad);
}

void SpriteRenderer::Fields(FieldVisitor& f) {
    sprite.Fields(f);
    f("color", color);
    f("flipX", flipX);
    f("flipY", flipY);
    Renderer::Fields(f);
}

}  // namespace vel
