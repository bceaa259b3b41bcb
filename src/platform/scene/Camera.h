#pragma once
// The orthographic portrait camera. Screen positions are pixels of the 720x1280 reference screen,
// origin bottom left; viewport positions run 0..1; world positions are scene units. The camera sees
// every depth: z orders drawing, it never hides anything.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vel {

struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    static constexpr float kScreenWidth = 720;
    static constexpr float kScreenHeight = 1280;

    /// Half the height of the view in world units: 10 shows 11.25 x 20 units.
    float orthographicSize = 10;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    /// The scene's camera; a kept default camera at the origin when the scene has none.
    static Camera& main();

    float aspect() const { return kScreenWidth / kScreenHeight; }
    float pixelsPerUnit() const { return kScreenHeight / (2 * orthographicSize); }
    Vector2 viewSize() const { return {2 * orthographicSize * aspect(), 2 * orthographicSize}; }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// z of the result is the camera's own z plus the z given, as an orthographic camera does.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// A ray from the camera plane through the screen point, looking along +z.
    Ray ScreenPointToRay(Vector3 screen) const;

    void Fields(FieldVisitor& f) override;
};

}  // namespace vel
