#pragma once
// Turns the primary pointer into strokes: a press begins one, holding extends it, a release (or
// reaching an obstacle) finishes it. Works in world coordinates, so its object must sit at the
// world origin without rotation or scale.
#include <functional>

#include "levels/Line.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/ColorGradient.h"
#include "platform/scene/Camera.h"

class LinesDrawer : public vel::Component {
public:
    vel::AssetPath linePrefab;
    vel::LayerMask cantDrawOverLayer;
    bool useRigidBody = false;
    float mass = 1;
    int cantDrawOverLayerIndex = -1;  ///< set when the drawer starts
    vel::ColorGradient lineColor;
    float linePointsMinDistance = 0.1f;
    float lineWidth = 0.2f;  ///< world units
    vel::Ref<Line> currentLine;
    vel::Ref<vel::Camera> cam;  ///< set when the drawer starts
    /// Called on every frame the stroke is extended without meeting an obstacle.
    std::function<void()> startDraw;
    /// Called once for every finished stroke of two points or more.
    std::function<void()> endDraw;

    Line* CurrentLine() const { return currentLine.get(); }
    void SetDrawCallback(std::function<void()> onStartDraw, std::function<void()> onEndDraw);

    void Start() override;
    void Update() override;
    void Fields(vel::FieldVisitor& f) override;

private:
    void BeginLine();
    void ExtendLine();
    void EndLine();
    vel::Camera& ViewCamera();
};
