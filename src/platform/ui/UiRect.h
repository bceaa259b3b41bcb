#pragma once
// The rectangle of an interface object, anchored inside its parent's rectangle on the 720x1280
// reference screen (pixels, origin bottom left, y up). The object's Transform applies on top of
// the layout: local position as an offset in reference pixels, z rotation and x/y scale about the
// pivot, so that tweens move, turn and scale interface objects like any other.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/skeleton/Affine2.h"

namespace vel {

/// Where an interface object lies: its rectangle in its own layout space and the map from that
/// space to the reference screen.
struct UiLayout {
    Rect rect{0, 0, 720, 1280};
    Affine2 toScreen{};
    bool inUi = false;  ///< false when the object has no Canvas above it (not interface)

    std::array<Vector2, 4> ScreenCorners() const;  ///< bottom left, bottom right, top right, top left
    /// Axis-aligned bounds of the corners on the screen.
    Rect ScreenBounds() const;
    bool Contains(Vector2 screen) const;
};

class UiRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};  ///< 0..1 of the parent's rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};      ///< 0..1 of this rectangle; the point the position and rotation refer to
    Vector2 anchoredPosition{};     ///< pivot offset from the anchors' reference point, pixels
    Vector2 sizeDelta{100, 100};    ///< size beyond the anchors' span, pixels (the size when the anchors meet)

    /// This rectangle inside a parent rectangle, before the Transform applies.
    Rect RectIn(const Rect& parent) const;
    /// Fills the parent: anchors 0..1, no offset.
    void Stretch();
    /// Anchored at one point of the parent, with a fixed size.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);

    UiLayout Layout() const;
    Rect ScreenRect() const { return Layout().ScreenBounds(); }
    bool ContainsScreenPoint(Vector2 screen) const { return Layout().Contains(screen); }

    void Fields(FieldVisitor& f) override;
};

/// The layout of any object: inside a Canvas tree its rectangle (an object without a UiRect
/// takes its parent's), otherwise not interface.
UiLayout ComputeLayout(GameObject& object);

}  // namespace vel
