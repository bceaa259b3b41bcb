#pragma once
// A polyline through positions in world space (or in the object's space), with widths in world
// units from start to end and a colour along its length.
#include <optional>
#include <vector>

#include "platform/render/ColorGradient.h"
#include "platform/scene/RenderFields.h"
#include "platform/scene/Renderer.h"

namespace vel {

class LineRenderer : public Renderer {
public:
    /// true: positions are world points; false: points in the object's space (moved, turned and
    /// scaled with it).
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;  ///< world units
    Color startColor = Color::white(), endColor = Color::white();
    /// When set, the colour along the line instead of startColor → endColor.
    std::optional<ColorGradient> colorGradient;
    /// Joins the last position back to the first.
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Grows with copies of the last position (the origin when empty) or cuts from the end.
    void set_positionCount(int count);
    /// Throws std::out_of_range outside 0..positionCount − 1, naming the index.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    /// Replaces every position; the count becomes the list's length.
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& GetPositions() const { return positions_; }

    /// The colour along the line, 0 at the first position.
    ColorGradient Colors() const;
    void SetWidth(float width) { startWidth = endWidth = width; }

    void Draw(RenderContext& context) override;
    void Fields(FieldVisitor& f) override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace vel
