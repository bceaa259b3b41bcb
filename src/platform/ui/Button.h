#pragma once
// A clickable widget: a press and a release on it (its own graphic or any raycast target below
// it in the hierarchy) is a click. While pressed, its graphic is darkened; when not interactable
// it takes the pointer but does nothing and looks disabled.
#include "platform/core/Fields.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiGraphic.h"

namespace vel {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    /// The graphic that shows the state; the UiGraphic of this object when unset.
    Ref<UiGraphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    UiEvent<> onClick;

    /// Interactable itself and not inside a non-interactable CanvasGroup.
    bool IsInteractable();
    bool pressed() const { return pressed_; }

    bool HandlesPointer(EventTriggerType type) const override;
    void OnPointer(EventTriggerType type, const PointerEventData& data) override;

    void Update() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

private:
    UiGraphic* Graphic();
    bool pressed_ = false;
};

}  // namespace vel
