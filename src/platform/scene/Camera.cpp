#include "platform/scene/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(vel::Camera);

namespace vel {

Camera& Camera::main() {
    Engine& engine = Engine::Current();
    Camera* fallback = nullptr;
    for (Camera* c : engine.FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject().name() != "Default Camera") return *c;
        fallback = c;
    }
    if (fallback) return *fallback;
    GameObject& object = engine.CreateObject("Default Camera");
    engine.DontDestroyOnLoad(object);
    object.transform().set_position({0, 0, -10});
    return object.AddComponent<Camera>();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = transform().InverseTransformPoint(world);
    Vector2 size = viewSize();
    return {local.x / size.x + 0.5f, local.y / size.y + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 size = viewSize();
    return transform().TransformPoint({(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y, viewport.z});
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / kScreenWidth, screen.y / kScreenHeight, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * kScreenWidth, viewport.y * kScreenHeight, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 origin = ScreenToWorldPoint({screen.x, screen.y, 0});
    return {origin, transform().TransformDirection({0, 0, 1})};
}

void Camera::Fields(FieldVisitor& f) {
    f("orthographicSize", orthographicSize);
    f("backgroundColor", backgroundColor);
}

}  // namespace vel
