/*
 * Keeps listeners grouped by pointer event type and calls those that match an incoming event.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/Registry.h"
#include "platform/ui/UiSystem.h"

namespace vel {

VEL_REGISTER_COMPONENT(vel::EventTrigger);

void EventTrigger::Awake() { UiSystem::Of(engine()); }

PointerEvent::ListenerId EventTrigger::AddListener(EventTriggerType type,
                                                   std::function<void(const PointerEventData&)> fn) {
    // Joins the first entry of this type, so a new one is made only when none exists.
    for (auto& entry : triggers)
        if (entry.eventID == type) return entry.callback.AddListener(std::move(fn));
    triggers.push_back({type, {}});
    return triggers.back().callback.AddListener(std::move(fn));
}

bool EventTrigger::HandlesPointer(EventTriggerType type) const {
    for (const auto& entry : triggers)
        if (entry.eventID == type) return true;
    return false;
}

void EventTrigger::OnPointer(EventTriggerType type, const PointerEventData& data) {
    // By index: a listener may add entries.
    for (std::size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) {
            // Invoked through a copy, because a listener that adds an entry can make the vector
            // reallocate and destroy the callback while it runs.
            PointerEvent callback = triggers[i].callback;
            callback.Invoke(Describe(), data);
        }
}

}  // namespace vel
