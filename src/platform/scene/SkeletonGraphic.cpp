/*
 * Draws a skeleton on the interface, scaling skeleton units to reference pixels around the
 * rectangle's pivot before the layout's own transform applies.
 */
#include "platform/scene/SkeletonGraphic.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/scene/RenderSystem.h"

VEL_REGISTER_COMPONENT(vel::SkeletonGraphic);

namespace vel {

void SkeletonGraphic::Draw(RenderContext& context, const UiLayout& layout, float groupAlpha) {
    const Rect& r = layout.rect;
    Vector2 pivot{0.5f, 0.5f};
    if (auto* rect = gameObject().GetComponent<UiRect>()) pivot = rect->pivot;
    // A rectangle at x 100, 200 wide, with pivot x 0.5 puts the origin at x 200. Without a UiRect
    // the centre is used.
    Vector2 origin{r.x + r.width * pivot.x, r.y + r.height * pivot.y};
    Target target{layout.toScreen * Affine2::FromTRS(origin, 0, {pixelsPerUnit, pixelsPerUnit}),
                  [&context](Vector2 p) { return context.ScreenToPixels(p); }, context.view().Scale(), 0};
    DrawSkeleton(context, target, DrawColor(groupAlpha));
}

void SkeletonGraphic::Fields(FieldVisitor& f) {
    UiGraphic::Fields(f);
    SkeletonFields(f);
    f("pixelsPerUnit", pixelsPerUnit);
}

}  // namespace vel
