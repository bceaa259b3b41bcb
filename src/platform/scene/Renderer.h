#pragma once
// Base of everything drawn in world space. The render system draws renderers by sorting order,
// then farther z first (smaller z is nearer the camera and drawn on top), then hierarchy order.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/RenderDevice.h"

namespace vel {

class RenderContext;

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class Renderer : public Component {
public:
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    /// Drawn after the interface layer instead of before it (result marks, the clapping hand), still
    /// placed in the world.
    bool drawOverInterface = false;

    /// Draws through the context's device, in output pixels.
    virtual void Draw(RenderContext& context) = 0;
    /// Masks add their quads here and are not drawn themselves.
    virtual bool IsMask() const { return false; }
    virtual void AddMaskQuads(RenderContext& /*context*/, std::vector<QuadDraw>& /*out*/) {}

    /// Depth used for ordering: the world z of the object.
    float SortDepth() const;
    void Fields(FieldVisitor& f) override;
};

}  // namespace vel

template <> struct vel::EnumNames<vel::SpriteMaskInteraction> {
    static constexpr std::array<std::pair<std::string_view, vel::SpriteMaskInteraction>, 3> values{{
        {"None", vel::SpriteMaskInteraction::None},
        {"VisibleInsideMask", vel::SpriteMaskInteraction::VisibleInsideMask},
        {"VisibleOutsideMask", vel::SpriteMaskInteraction::VisibleOutsideMask},
    }};
};
