/*
 * Turns pointer events into clicks and shows the button's state as a tint on its graphic.
 * OnPointer keeps pressed_ and fires onClick, while Update picks the tint from pressed_ and
 * IsInteractable.
 */
#include "platform/ui/Button.h"

#include "platform/core/Registry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

namespace vel {

VEL_REGISTER_COMPONENT(vel::Button);

void Button::Fields(FieldVisitor& f) {
    f("interactable", interactable)("targetGraphic", targetGraphic);
    f("normalColor", normalColor)("pressedColor", pressedColor)("disabledColor", disabledColor);
    f("onClick", onClick);
}

bool Button::IsInteractable() { return interactable && GroupsAllowInteraction(gameObject()); }

// Must name each type that OnPointer acts on.
bool Button::HandlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::PointerDown || type == EventTriggerType::PointerUp ||
           type == EventTriggerType::PointerClick;
}

void Button::OnPointer(EventTriggerType type, const PointerEventData&) {
    switch (type) {
        case EventTriggerType::PointerDown: pressed_ = IsInteractable(); break;
        case EventTriggerType::PointerUp: pressed_ = false; break;
        case EventTriggerType::PointerClick:
            // Asked again here, since the button may have been disabled after the press.
            if (IsInteractable()) onClick.Invoke(Describe());
            break;
        default: break;
    }
    // Shows the new state at once.
    Update();
}

UiGraphic* Button::Graphic() {
    if (UiGraphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<UiGraphic>();
}

void Button::Update() {
    // Disabled wins over pressed: a button switched off while held shows disabledColor.
    if (UiGraphic* g = Graphic())
        g->set_stateTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

// Without this reset the button would still count as pressed when enabled again.
void Button::OnDisable() {
    pressed_ = false;
    if (UiGraphic* g = Graphic()) g->set_stateTint(Color::white());
}

}  // namespace vel
