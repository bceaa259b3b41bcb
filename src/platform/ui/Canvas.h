#pragma once
// The root of an interface tree: its objects are laid out on the whole reference screen and drawn
// in hierarchy order after the world. Root canvases are drawn by sorting order, lowest first.
// A canvas inside another tree draws in its place in the hierarchy; when disabled it hides its subtree.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace vel {

class Canvas : public Component {
public:
    static constexpr float kWidth = 720;
    static constexpr float kHeight = 1280;

    int sortingOrder = 0;
    /// While this canvas is active, nothing drawn below it (interface or world) takes the pointer.
    bool modal = false;

    void Awake() override;
    void Fields(FieldVisitor& f) override;
};

}  // namespace vel
