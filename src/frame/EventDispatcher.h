#pragma once
// The scene's event bus: callbacks by EventID, called in registration order with a sender and an
// optional payload. One dispatcher per scene; its listeners go with it.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "frame/EventID.h"
#include "frame/SingletonMono.h"
#include "platform/core/Ref.h"

class EventDispatcher : public SingletonMono<EventDispatcher> {
public:
    using Callback = std::function<void(vel::Component* sender, const std::any& param)>;
    using ListenerId = std::uint64_t;

    /// Appends a callback; `owner` (may be null) ends it when destroyed. The same function
    /// registered twice is called twice.
    ListenerId RegisterListener(EventID eventID, Callback callback, vel::Component* owner = nullptr);
    void PostEvent(EventID eventID, vel::Component* sender, const std::any& param = {});
    /// Removes that registration; the event's entry goes when its list is empty.
    void RemoveListener(EventID eventID, ListenerId listener);
    /// Drops callbacks that are empty or whose owner has been destroyed.
    void RemoveRedundancies();
    void ClearAllListener();
    /// Number of events that have listeners (not the number of callbacks).
    int ListenerCount() const { return static_cast<int>(_listenersDict.size()); }
    int CallbackCount(EventID eventID) const;

private:
    struct Listener {
        ListenerId id;
        Callback fn;
        vel::Ref<vel::Component> owner;
        bool hasOwner;
    };
    void RemoveAt(EventID eventID, std::size_t index);

    std::map<EventID, std::vector<Listener>> _listenersDict;
    ListenerId nextId_ = 1;
};

/// The game's way to reach the bus: EventDispatcherExtension::PostEvent(this, EventID::ChangeGold).
class EventDispatcherExtension {
public:
    static EventDispatcher::ListenerId RegisterListener(vel::Component* sender, EventID eventID, EventDispatcher::Callback callback);
    static void PostEvent(vel::Component* sender, EventID eventID, const std::any& param);
    static void PostEvent(vel::Component* sender, EventID eventID);
};
