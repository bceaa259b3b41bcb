/*
 * Follows the pointer each frame and drives at most one current stroke through begin, extend and
 * end. The stroke is created from a template under this object, fed world points while the button
 * is held, and released to physics when it ends. The currentLine reference is the whole drawing
 * state: once it is cleared, holding the button does nothing until the next press. A release, an
 * obstacle or a modal window all finish through EndLine.
 */
#include "levels/LinesDrawer.h"

#include <cmath>

#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/UiSystem.h"

VEL_REGISTER_COMPONENT(LinesDrawer);

namespace {

constexpr float kIdentityTolerance = 1e-4f;

bool NearZero(vel::Vector3 v) {
    return std::abs(v.x) < kIdentityTolerance && std::abs(v.y) < kIdentityTolerance && std::abs(v.z) < kIdentityTolerance;
}

}  // namespace

// Replaces both callbacks at once; an empty one is simply not called.
void LinesDrawer::SetDrawCallback(std::function<void()> onStartDraw, std::function<void()> onEndDraw) {
    startDraw = std::move(onStartDraw);
    endDraw = std::move(onEndDraw);
}

void LinesDrawer::Start() {
    cam = &vel::Camera::main();
    cantDrawOverLayerIndex = vel::LayerMask::NameToLayer("CantDrawOver");
    // Strokes keep world points as their own coordinates; any offset would draw them away from the finger.
    vel::Transform& t = transform();
    vel::Vector3 scale = t.lossyScale();
    // Only logs, as do the checks below; the drawer keeps running with the wrong setup.
    if (!NearZero(t.position()) || !NearZero(t.eulerAngles()) || !NearZero(scale - vel::Vector3{1, 1, 1})) {
        vel::GameObject& root = t.root().gameObject();
        vel::Log::Errorf("{} in template '{}': the drawer must sit at the world origin without rotation or scale, "
                         "or strokes are drawn away from the finger",
                         Describe(), root.name());
    }
    // Written as a negation so that a NaN width is reported too.
    if (!(lineWidth > 0)) vel::Log::Errorf("{}: field 'lineWidth': {} must be above 0", Describe(), lineWidth);
    if (linePrefab.empty()) vel::Log::Errorf("{}: field 'linePrefab' is empty; nothing can be drawn", Describe());
}

// Falls back to the main camera before Start has run or once the stored camera is gone.
vel::Camera& LinesDrawer::ViewCamera() { return cam ? *cam : vel::Camera::main(); }

// The order lets a single frame begin a stroke, give it its first point and end it. A press that
// began on the interface creates no stroke, so the later hold and release find nothing to act on.
void LinesDrawer::Update() {
    vel::Input& input = engine().input();
    if (input.GetMouseButtonDown() && !vel::UiSystem::Of(engine()).PressBeganOnUi()) BeginLine();
    if (currentLine && input.GetMouseButton()) ExtendLine();
    if (input.GetMouseButtonUp()) EndLine();
}

void LinesDrawer::BeginLine() {
    // A stroke still current stays in the scene as it is (kinematic, no callback).
    currentLine = nullptr;
    vel::GameObject* object = vel::Instantiate(linePrefab, &transform());
    if (!object) return;
    Line* line = object->GetComponent<Line>();
    if (!line) {
        vel::Log::Errorf("{}: template '{}' has no Line component", Describe(), linePrefab.path);
        // The object was already created, so it is removed again, or each press would leave a
        // useless one in the scene.
        engine().Destroy(object);
        return;
    }
    currentLine = line;
    // Kinematic while it is drawn, so the stroke does not fall away from the finger.
    line->UsePhysics(false);
    line->SetMass(mass);
    line->SetLineColor(lineColor);
    line->SetPointsMinDistance(linePointsMinDistance);
    // Must happen before the first AddPoint, which gives its circle the radius set here.
    line->SetLineWidth(lineWidth);
}

void LinesDrawer::ExtendLine() {
    // Drawing stops once a modal window (the end-of-level window) covers the scene.
    if (vel::UiSystem::Of(engine()).ModalOpen()) {
        EndLine();
        return;
    }
    vel::Vector3 world = ViewCamera().ScreenToWorldPoint(engine().input().mousePosition());
    vel::Vector2 p{world.x, world.y};
    // The zero direction makes this a test of the circle at the pointer, not a sweep. Its radius
    // is a third of the width, about 0.067 for 0.2, so the stroke's edge may overlap an obstacle
    // slightly before drawing stops.
    if (vel::Physics2D::CircleCast(p, lineWidth / 3, {0, 0}, 1, cantDrawOverLayer)) {
        EndLine();
        return;
    }
    // Runs even when AddPoint then drops the point as too close. The callback may end or destroy
    // the stroke, hence the second check of currentLine.
    if (startDraw) startDraw();
    if (currentLine) currentLine->AddPoint(p);
}

void LinesDrawer::EndLine() {
    Line* line = currentLine.get();
    if (!line) return;
    // Cleared before the callback, so endDraw sees no current stroke and a second EndLine returns
    // early.
    currentLine = nullptr;
    // A mere tap leaves a single point, which makes no line: the object is removed and endDraw is
    // not called.
    if (line->pointsCount < 2) {
        engine().Destroy(&line->gameObject());
        return;
    }
    // Without useRigidBody the finished stroke stays kinematic and hangs where it was drawn.
    line->UsePhysics(useRigidBody);
    if (endDraw) endDraw();
}

void LinesDrawer::Fields(vel::FieldVisitor& f) {
    f("linePrefab", linePrefab)("cantDrawOverLayer", cantDrawOverLayer)("useRigidBody", useRigidBody)("mass", mass);
    f("cantDrawOverLayerIndex", cantDrawOverLayerIndex)("lineColor", lineColor);
    f("linePointsMinDistance", linePointsMinDistance)("lineWidth", lineWidth);
    f("currentLine", currentLine)("cam", cam);
}
