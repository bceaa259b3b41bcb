/*
 * Turns an interface object's computed layout into what the renderer takes: a tinted quad that may
 * be turned or mirrored, or an upright rectangle in output pixels. Hit tests use the same layout,
 * so the pointer agrees with the drawn rectangle.
 */
#include "platform/ui/UiGraphic.h"

#include <cmath>

#include "platform/scene/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace vel {

// Asking for the system attaches its input hook and draw overlay on first use.
void UiGraphic::Awake() { UiSystem::Of(engine()); }

void UiGraphic::Fields(FieldVisitor& f) { f("color", color)("raycastTarget", raycastTarget); }

bool UiGraphic::Raycast(Vector2 screen) { return ComputeLayout(gameObject()).Contains(screen); }

Color UiGraphic::DrawColor(float groupAlpha) const {
    return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
            color.a * stateTint_.a * groupAlpha};
}

QuadDraw UiGraphic::QuadFor(RenderContext& context, const UiLayout& layout, Texture texture, Color tint) {
    const Rect& r = layout.rect;
    const Affine2& m = layout.toScreen;
    float scale = context.view().Scale();
    QuadDraw q;
    q.texture = texture;
    // The centre goes through the full transform, which already holds any turn or scale about an
    // off-centre pivot.
    q.center = context.ScreenToPixels(m.Apply({r.x + r.width / 2, r.y + r.height / 2}));
    q.size = {r.width * m.ScaleX() * scale, r.height * m.ScaleY() * scale};
    q.rotation = m.RotationX();
    q.flipY = m.Mirrors();  // a mirror in x is a half turn and a mirror in y
    q.tint = tint;
    return q;
}

bool UiGraphic::IsUpright(const UiLayout& layout) {
    const Affine2& m = layout.toScreen;
    return std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d > 0;
}

Rect UiGraphic::PixelRect(RenderContext& context, const UiLayout& layout) {
    Rect s = layout.ScreenBounds();
    // Reference y points up, so the top edge is y + height: a rectangle at y 100 with height 50
    // has its top at 150.
    Vector2 topLeft = context.ScreenToPixels({s.x, s.y + s.height});
    float scale = context.view().Scale();
    return {topLeft.x, topLeft.y, s.width * scale, s.height * scale};
}

}  // namespace vel
