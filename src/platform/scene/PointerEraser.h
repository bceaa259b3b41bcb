#pragma once
// Rubbing with the finger: while the primary pointer is held, a round brush erases every
// destructible sprite under it. A press that began on the interface (a button, a panel) rubs
// nothing, so tapping a button over a rub-away picture leaves the picture whole. Between frames
// the brush is stamped along the path, so a fast drag leaves no gaps.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/destructible/StampShape.h"

namespace vel {

class PointerEraser : public Component {
public:
    /// Diameter of the brush in world units.
    float brushSize = 0.8f;
    /// How much one stamp erases where the brush is solid (0..1; 1 erases at once).
    float hardness = 1;

    /// Stamps the brush from `from` to `to` (world points), at most a quarter of the brush apart.
    void RubAlong(Vector2 from, Vector2 to);
    /// Stamps the brush once at a world point.
    void RubAt(Vector2 world);

    /// Checks the fields once: a brush of no size or a hardness outside 0..1 is an error line.
    void Start() override;
    void Update() override;
    void OnDisable() override { last_.reset(); }
    void Fields(FieldVisitor& f) override;

    /// A round brush with a soft one-pixel rim, `pixels` across.
    static StampShape Brush(int pixels = 32);

private:
    std::optional<Vector2> last_;  ///< where the held pointer was stamped last frame
    StampShape brush_ = Brush();
};

}  // namespace vel
