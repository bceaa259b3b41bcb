#pragma once
// Base of what an interface tree draws (images, labels): a colour with alpha, and whether the
// pointer stops on it. Graphics are drawn by the UiSystem in hierarchy order.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/UiRect.h"

namespace vel {

class RenderContext;

class UiGraphic : public Component {
public:
    Color color = Color::white();
    /// Whether the pointer stops on this graphic (and reaches the handlers of its object and parents).
    bool raycastTarget = true;

    /// The colour's alpha, for fades and tweens.
    float alpha() const { return color.a; }
    void set_alpha(float a) { color.a = a; }

    /// A multiplier set by a button for its pressed and disabled looks; white otherwise.
    Color stateTint() const { return stateTint_; }
    void set_stateTint(Color tint) { stateTint_ = tint; }

    /// Draws with `groupAlpha` (the canvas groups above) multiplied in.
    virtual void Draw(RenderContext& context, const UiLayout& layout, float groupAlpha) = 0;
    /// Whether a reference-screen point lands on this graphic.
    virtual bool Raycast(Vector2 screen);

    void Awake() override;
    void Fields(FieldVisitor& f) override;

protected:
    Color DrawColor(float groupAlpha) const;
    /// The quad covering the layout's rectangle, in output pixels.
    static QuadDraw QuadFor(RenderContext& context, const UiLayout& layout, Texture texture, Color tint);
    /// True when the rectangle lands on the screen unturned and unmirrored (drawn as a plain fill).
    static bool IsUpright(const UiLayout& layout);
    static Rect PixelRect(RenderContext& context, const UiLayout& layout);

private:
    Color stateTint_ = Color::white();
};

}  // namespace vel
