#pragma once
// A coloured rectangle, vector shape or bitmap filling its UiRect. With no sprite it is a plain
// fill in its colour (full-screen fades are Images like this).
#include <optional>

#include "platform/core/Fields.h"
#include "platform/render/ShapeDesc.h"
#include "platform/ui/UiGraphic.h"

namespace vel {

class Image : public UiGraphic {
public:
    /// Asset path of the sprite ("Sprites/Coin": Coin.png or a shape in Coin.json); empty for a plain fill.
    AssetPath sprite;

    /// A shape given in code; it wins over `sprite`.
    void SetShape(ShapeDesc shape) { shape_ = std::move(shape); }
    void ClearShape() { shape_.reset(); }
    const std::optional<ShapeDesc>& shape() const { return shape_; }

    void Draw(RenderContext& context, const UiLayout& layout, float groupAlpha) override;
    void Fields(FieldVisitor& f) override;

private:
    std::optional<ShapeDesc> shape_;
};

}  // namespace vel
