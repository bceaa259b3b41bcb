#pragma once
// A horizontal slider of the settings panel: a press on it or a drag along it sets a value from
// 0 to 1 by where the pointer is on the track, moving the knob and the fill the same frame and
// telling `onValueChanged` at once, so that what it governs follows the finger.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiRect.h"

class SettingsPanelSlider : public vel::Component, public vel::PointerHandler {
public:
    /// The bar whose width maps to 0..1; the knob and the fill are anchored at its left end.
    vel::Ref<vel::UiRect> track;
    /// Widens from the track's left end to the value.
    vel::Ref<vel::UiRect> fill;
    /// Centred on the value along the track.
    vel::Ref<vel::UiRect> knob;
    vel::UiEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Moves the slider to `value` (clamped to 0..1) without telling anyone.
    void SetValueWithoutNotify(float value);
    /// The value a pointer at this screen x would give.
    float ValueAt(float screenX);

    bool HandlesPointer(vel::EventTriggerType type) const override;
    void OnPointer(vel::EventTriggerType type, const vel::PointerEventData& data) override;

    void Start() override;
    void Fields(vel::FieldVisitor& f) override;

private:
    void Show();
    float value_ = 1;
};
