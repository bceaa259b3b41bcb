/*
 * Moves the object with drag events and settles what a failed drop means for the level. Start must
 * run first: it records the return point and subscribes to the trigger. The release handler is
 * reached by name through Methods, and reads the level's shared flags to decide on the outcome.
 */
#include "levels/DragObject.h"

#include "frame/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventTrigger.h"
#include "screens/SoundManager.h"

VEL_REGISTER_COMPONENT(DragObject);

void DragObject::Start() {
    vel::Vector3 p = transform().position();
    previousPosition = {p.x, p.y};
    auto* trigger = gameObject().GetComponent<vel::EventTrigger>();
    if (!trigger) {
        vel::Log::Errorf("{}: no pointer trigger on the object; it cannot be dragged", Describe());
        return;
    }
    // The listener holds a Ref, not a bare pointer, so a drag event that arrives after the
    // component is gone does nothing.
    vel::Ref<DragObject> self(this);
    trigger->AddListener(vel::EventTriggerType::Drag, [self](const vel::PointerEventData& data) {
        if (DragObject* live = self.get()) live->OnDragDelegate(data);
    });
}

vel::Camera& DragObject::ViewCamera() {
    if (!_camera) _camera = engine().FindObjectOfType<vel::Camera>();
    return _camera ? *_camera : vel::Camera::main();
}

void DragObject::OnDragDelegate(const vel::PointerEventData& data) {
    vel::Camera& camera = ViewCamera();
    vel::Ray ray = camera.ScreenPointToRay({data.position.x, data.position.y, 0});
    // Depth measured along the view axis, so the object stays at its own depth however often it is dragged.
    vel::Vector3 offset = transform().position() - ray.origin;
    // Projects the offset onto the ray: with offset (3, 0, 10) and direction (0, 0, 1) the depth
    // is 10, and the object lands 10 units along the pointer's ray.
    float depth = offset.x * ray.direction.x + offset.y * ray.direction.y + offset.z * ray.direction.z;
    transform().set_position(ray.GetPoint(depth));
}

void DragObject::OnDragReleaseFail() {
    LevelManager& manager = LevelManager::Instance();
    if (!manager.isGameplaying) return;
    vel::Ref<DragObject> self(this);
    vel::Tween::Move(transform(), {previousPosition.x, previousPosition.y, 0}, kReturnSeconds).OnComplete([self] {
        DragObject* live = self.get();
        if (!live) return;
        vel::Vector3 local = live->transform().localPosition();
        live->transform().set_localPosition({local.x, local.y, 0});
        LevelManager::Instance().isActionCorrect = false;
    });
    // The slide starts for a right drop too, but its end clears isActionCorrect only later, so the
    // flag still holds this drop's verdict here.
    if (!manager.isActionCorrect) {
        Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::SoundName::Wrong);
        manager.ShowResult(manager.Center(), Result::False);
    }
}

void DragObject::Methods(vel::MethodVisitor& m) {
    m("OnDragReleaseFail", [this] { OnDragReleaseFail(); });
}
