/*
 * Maps a pointer position to a value between 0 and 1, then sizes the fill and places the knob from
 * it. A pointer event goes through ValueAt into value_, then Show, then onValueChanged, so
 * listeners run after the slider has moved. SetValueWithoutNotify shares the clamping and Show but
 * skips the event.
 */
#include "screens/SettingsPanelSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(SettingsPanelSlider);

void SettingsPanelSlider::Fields(vel::FieldVisitor& f) {
    f("track", track)("fill", fill)("knob", knob)("onValueChanged", onValueChanged);
}

void SettingsPanelSlider::Start() {
    if (!track) vel::Log::Errorf("{}: field 'track' is not set; the slider cannot be moved", Describe());
    Show();
}

void SettingsPanelSlider::SetValueWithoutNotify(float value) {
    if (std::isnan(value)) return;
    value_ = std::clamp(value, 0.0f, 1.0f);
    Show();
}

float SettingsPanelSlider::ValueAt(float screenX) {
    vel::UiRect* bar = track.get();
    if (!bar) return value_;
    vel::Rect r = bar->ScreenRect();
    // Guards the division; a track without width keeps the current value. With r.x 100 and r.width
    // 200, x 150 gives 0.25 and x 350 is clamped to 1.
    if (r.width <= 0) return value_;
    return std::clamp((screenX - r.x) / r.width, 0.0f, 1.0f);
}

bool SettingsPanelSlider::HandlesPointer(vel::EventTriggerType type) const {
    using T = vel::EventTriggerType;
    return type == T::PointerDown || type == T::BeginDrag || type == T::Drag || type == T::EndDrag;
}

void SettingsPanelSlider::OnPointer(vel::EventTriggerType, const vel::PointerEventData& data) {
    float next = ValueAt(data.position.x);
    // Dragging on past an end yields the same clamped value, so listeners hear nothing more.
    if (next == value_) return;
    value_ = next;
    Show();
    onValueChanged.Invoke(Describe(), value_);
}

void SettingsPanelSlider::Show() {
    vel::UiRect* bar = track.get();
    if (!bar) return;
    const float width = bar->Layout().rect.width * value_;
    if (vel::UiRect* f = fill.get()) f->sizeDelta.x = width;
    if (vel::UiRect* k = knob.get()) k->anchoredPosition.x = width;
}
