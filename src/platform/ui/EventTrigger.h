#pragma once
// Pointer events of one object handed to listeners or bound calls, entry by entry: press,
// release, click, and the three steps of a drag. Works on interface objects and on world objects
// that the world raycaster names. Bound calls get no argument; they read the event being
// delivered from UiSystem::currentEvent().
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiEvent.h"

namespace vel {

using PointerEvent = UiEvent<const PointerEventData&>;

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    PointerEvent callback;

    void Fields(FieldVisitor& f) { f("eventID", eventID)("callback", callback); }
};

class EventTrigger : public Component, public PointerHandler {
public:
    std::vector<EventTriggerEntry> triggers;

    /// Adds a listener to the entry for `type`, making the entry when there is none.
    PointerEvent::ListenerId AddListener(EventTriggerType type, std::function<void(const PointerEventData&)> fn);

    bool HandlesPointer(EventTriggerType type) const override;
    void OnPointer(EventTriggerType type, const PointerEventData& data) override;

    void Awake() override;
    void Fields(FieldVisitor& f) override { f("triggers", triggers); }
};

}  // namespace vel
