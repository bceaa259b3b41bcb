/*
 * Stores the object's position and the pointer's screen point at the press, then places the object
 * from these two on each held frame, so errors do not add up.
 */
#include "levels/DragObject2.h"

#include "platform/core/Input.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/scene/Camera.h"
#include "platform/ui/UiSystem.h"

VEL_REGISTER_COMPONENT(DragObject2);

void DragObject2::Update() {
    vel::Input& input = vel::Input::current();
    // A press on the interface (HUD, hint, window, popups) belongs to it, not to the level.
    if (input.GetMouseButtonDown() && !vel::UiSystem::Current().PressBeganOnUi()) {
        oldPos = transform().position();
        vel::Vector3 pointer = input.mousePosition();
        firstPoint = {pointer.x, pointer.y};
        isPressed = true;
    }
    if (input.GetMouseButtonUp()) isPressed = false;
    if (input.GetMouseButton() && isPressed) {
        vel::Camera& camera = vel::Camera::main();
        vel::Vector3 a = camera.ScreenToWorldPoint(input.mousePosition());
        vel::Vector3 b = camera.ScreenToWorldPoint({firstPoint.x, firstPoint.y, 0});
        // With the object at (4, 2), a press at world (1, 1) and the pointer now at (3, 0), the
        // shift is (2, -1) and the object goes to (6, 1).
        transform().set_position({a.x - b.x + oldPos.x, a.y - b.y + oldPos.y, 0});
    }
}
