/*
 * Works out where interface objects lie. Each layout is built from the parent's, recursively up to
 * the root canvas: anchors give a rectangle in layout space, and the Transforms gather separately
 * into one matrix to the screen. Hit tests go back through the inverse of that matrix. Nothing is
 * cached, so a layout reflects the tree as it is at the call.
 */
#include "platform/ui/UiRect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/ui/Canvas.h"

namespace vel {

VEL_REGISTER_COMPONENT(vel::UiRect);

namespace {
Affine2 Inverse(const Affine2& m) {
    float det = m.a * m.d - m.b * m.c;
    // A map scaled to zero has no inverse; the all-zero result is the signal that Contains checks
    // for.
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    Affine2 r{m.d / det, -m.b / det, -m.c / det, m.a / det, 0, 0};
    // Undoes the translation after the inverse linear part, hence the negated product with the
    // original offset.
    r.tx = -(r.a * m.tx + r.b * m.ty);
    r.ty = -(r.c * m.tx + r.d * m.ty);
    return r;
}

Affine2 Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
}  // namespace

std::array<Vector2, 4> UiLayout::ScreenCorners() const {
    return {toScreen.Apply({rect.x, rect.y}), toScreen.Apply({rect.x + rect.width, rect.y}),
            toScreen.Apply({rect.x + rect.width, rect.y + rect.height}), toScreen.Apply({rect.x, rect.y + rect.height})};
}

Rect UiLayout::ScreenBounds() const {
    auto c = ScreenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (Vector2 p : c) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiLayout::Contains(Vector2 screen) const {
    // Testing in layout space keeps a turned rectangle exact, where its screen bounds would also
    // accept the empty corners.
    Affine2 inv = Inverse(toScreen);
    if (inv.a == 0 && inv.b == 0 && inv.c == 0 && inv.d == 0) return false;  // scaled to nothing
    return rect.Contains(inv.Apply(screen));
}

Rect UiRect::RectIn(const Rect& parent) const {
    Vector2 origin{parent.x, parent.y}, span{parent.width, parent.height};
    Vector2 amin{origin.x + anchorMin.x * span.x, origin.y + anchorMin.y * span.y};
    Vector2 amax{origin.x + anchorMax.x * span.x, origin.y + anchorMax.y * span.y};
    // Example: in a 720x1280 parent, anchors (0,1) to (1,1), pivot (0.5,1), sizeDelta (-40,100)
    // and anchoredPosition (0,-20) give size 680x100, a pivot at (360,1260) and so the rectangle x
    // 20, y 1160.
    Vector2 size = amax - amin + sizeDelta;
    Vector2 reference{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    Vector2 pivotAt = reference + anchoredPosition;
    return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

// The pivot is left alone: with no offset and no extra size the result equals the parent whatever
// the pivot is.
void UiRect::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void UiRect::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

UiLayout UiRect::Layout() const { return ComputeLayout(gameObject()); }

void UiRect::Fields(FieldVisitor& f) {
    f("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot);
    f("anchoredPosition", anchoredPosition)("sizeDelta", sizeDelta);
}

UiLayout ComputeLayout(GameObject& object) {
    Transform* parent = object.transform().parent();
    // A canvas nested under another is laid out like an ordinary object.
    bool rootCanvas = object.GetComponent<Canvas>() != nullptr &&
                      (!parent || !parent->gameObject().GetComponentInParent<Canvas>());
    if (rootCanvas) return {{0, 0, Canvas::kWidth, Canvas::kHeight}, {}, true};  // a canvas covers the screen
    if (!parent) return {};
    UiLayout outer = ComputeLayout(parent->gameObject());
    // Outside a canvas tree the answer passes down unchanged, with inUi false.
    if (!outer.inUi) return outer;

    const Transform& t = object.transform();
    UiRect* own = object.GetComponent<UiRect>();
    Rect rect = own ? own->RectIn(outer.rect) : outer.rect;
    Vector2 pivot = own ? own->pivot : Vector2{0.5f, 0.5f};
    Vector2 pivotAt{rect.x + pivot.x * rect.width, rect.y + pivot.y * rect.height};
    Vector3 offset = t.localPosition(), scale = t.localScale();
    // Read right to left: move the pivot to the origin, scale and turn, then move back with the
    // offset added. With pivot (100,50), offset (10,0), scale 2 and no turn, the point (110,50)
    // lands on (130,50).
    Affine2 local = Translation(pivotAt + Vector2{offset.x, offset.y}) *
                    Affine2::FromTRS({}, t.localEulerAngles().z, {scale.x, scale.y}) * Translation(-pivotAt);
    return {rect, outer.toScreen * local, true};
}

}  // namespace vel
