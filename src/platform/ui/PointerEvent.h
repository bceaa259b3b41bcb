#pragma once
// Pointer events of the interface layer and the components that take them. The object hit is the
// topmost raycast target under the pointer (or the world object the world raycaster names);
// each event goes to the nearest object, from the one hit up through its parents, that has a
// handler for that kind of event.
#include <array>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace vel {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    Vector2 position;       ///< reference-screen pixels, origin bottom left
    Vector2 pressPosition;  ///< where the press began
    Vector2 delta;          ///< movement since the last frame's event
    Ref<GameObject> pointerPress;  ///< the object hit when the press began
    bool dragging = false;
};

/// Implemented by components that take pointer events (buttons, input fields, event triggers).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPointer(EventTriggerType type) const = 0;
    virtual void OnPointer(EventTriggerType type, const PointerEventData& data) = 0;
};

}  // namespace vel

template <> struct vel::EnumNames<vel::EventTriggerType> {
    static constexpr std::array<std::pair<std::string_view, vel::EventTriggerType>, 6> values{{
        {"PointerDown", vel::EventTriggerType::PointerDown}, {"PointerUp", vel::EventTriggerType::PointerUp},
        {"PointerClick", vel::EventTriggerType::PointerClick}, {"BeginDrag", vel::EventTriggerType::BeginDrag},
        {"Drag", vel::EventTriggerType::Drag}, {"EndDrag", vel::EventTriggerType::EndDrag},
    }};
};
