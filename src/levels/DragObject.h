#pragma once
// Follows the pointer while it drags the object (through the object's pointer trigger); a release
// in the wrong place slides it back to where it started and reports a wrong answer.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Camera.h"
#include "platform/ui/PointerEvent.h"

class DragObject : public vel::Component {
public:
    static constexpr float kReturnSeconds = 0.5f;

    vel::Ref<vel::Camera> _camera;
    /// World x and y when the component started: where a failed drop sends the object back.
    vel::Vector2 previousPosition;

    void Start() override;
    void OnDragDelegate(const vel::PointerEventData& data);
    /// Outside gameplay nothing happens. Otherwise the object slides back, and unless the level
    /// has marked the drop as right, the wrong sound and the failure mark follow at once.
    void OnDragReleaseFail();

    void Methods(vel::MethodVisitor& m) override;

private:
    vel::Camera& ViewCamera();
};
