/*
 * Draws one graphic from the first source it has: a shape set in code, then the loaded sprite,
 * which is itself a shape or a PNG, then a plain fill. An upright plain fill goes to the device as
 * a rectangle; everything else becomes a texture drawn as a tinted quad.
 */
#include "platform/ui/Image.h"

#include "platform/core/Registry.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace vel {

VEL_REGISTER_COMPONENT(vel::Image);

void Image::Fields(FieldVisitor& f) {
    UiGraphic::Fields(f);
    f("sprite", sprite);
}

void Image::Draw(RenderContext& context, const UiLayout& layout, float groupAlpha) {
    Color tint = DrawColor(groupAlpha);
    Rect pixels = PixelRect(context, layout);
    const ShapeDesc* shape = shape_ ? &*shape_ : nullptr;
    // No lookup is made while a shape is set in code, so a missing sprite can't hide that shape.
    const UiSprite* loaded = !shape && !sprite.empty() ? UiSystem::Of(engine()).Sprite(sprite.path, this) : nullptr;
    if (!shape && !sprite.empty() && !loaded) return;  // a missing sprite draws nothing rather than hide its label
    if (loaded && loaded->shape) shape = &*loaded->shape;

    Texture texture;
    if (shape) {
        texture = context.textures().Shape(*shape, pixels.width, pixels.height);
    } else if (loaded) {
        texture = context.textures().File(loaded->pngFile);
    } else if (IsUpright(layout)) {
        context.device().FillRect(pixels, tint);
        return;
    } else {
        texture = context.textures().Shape(ShapeDesc{}, pixels.width, pixels.height);  // a turned plain fill
    }
    if (texture) context.device().DrawQuad(QuadFor(context, layout, texture, tint));
}

}  // namespace vel
