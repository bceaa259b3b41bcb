/*
 * Keeps lists of callbacks by event and calls them when the event is posted. Registration hands
 * back an id that later removes that entry, and RemoveAt erases an event whose list becomes empty.
 * PostEvent lets callbacks change the lists while it runs, and unsubscribes on an exception or a
 * destroyed owner.
 */
#include "frame/EventDispatcher.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(EventDispatcher);

EventDispatcher::ListenerId EventDispatcher::RegisterListener(EventID eventID, Callback callback, vel::Component* owner) {
    ListenerId id = nextId_++;
    // hasOwner tells a callback registered without an owner, which stays, from one whose owner was
    // destroyed; the reference is null in both cases.
    _listenersDict[eventID].push_back({id, std::move(callback), vel::Ref<vel::Component>(owner), owner != nullptr});
    return id;
}

void EventDispatcher::RemoveAt(EventID eventID, std::size_t index) {
    auto it = _listenersDict.find(eventID);
    if (it == _listenersDict.end() || index >= it->second.size()) return;
    it->second.erase(it->second.begin() + static_cast<std::ptrdiff_t>(index));
    if (it->second.empty()) _listenersDict.erase(it);
}

void EventDispatcher::PostEvent(EventID eventID, vel::Component* sender, const std::any& param) {
    auto it = _listenersDict.find(eventID);
    if (it == _listenersDict.end() || it->second.empty()) return;
    // The count is read once: callbacks registered during this post wait for the next one.
    std::size_t n = it->second.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Looked up again on each turn, because the previous callback may have erased the entry or
        // made the vector reallocate.
        auto list = _listenersDict.find(eventID);
        if (list == _listenersDict.end() || i >= list->second.size()) return;
        Listener listener = list->second[i];  // a copy: the callback may register or remove
        bool failed = false;
        if (listener.hasOwner && !listener.owner) {
            failed = true;  // its owner is gone: treated like a throwing callback, without a log line
        } else if (listener.fn) {
            try {
                listener.fn(sender, param);
            } catch (const std::exception& e) {
                vel::Log::Exception(e, "an event listener");
                failed = true;
            } catch (...) {
                vel::Log::UnknownException("an event listener");
                failed = true;
            }
        }
        if (!failed) continue;
        RemoveAt(eventID, i);
        // With three listeners and the second one throwing, i goes from 1 to 0 and n to 2, so the
        // next turn takes the former third at index 1. At index 0 the unsigned i wraps and ++i
        // brings it back to 0.
        --i;
        --n;
    }
}

void EventDispatcher::RemoveListener(EventID eventID, ListenerId listener) {
    auto it = _listenersDict.find(eventID);
    if (it == _listenersDict.end()) return;
    auto& list = it->second;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == listener) {
            RemoveAt(eventID, i);
            // Return at once: RemoveAt may have erased the map entry that list refers to.
            return;
        }
}

void EventDispatcher::RemoveRedundancies() {
    for (auto it = _listenersDict.begin(); it != _listenersDict.end();) {
        auto& list = it->second;
        // Backwards, so an erase moves only entries already checked.
        for (std::size_t i = list.size(); i-- > 0;)
            if (!list[i].fn || (list[i].hasOwner && !list[i].owner)) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        it = list.empty() ? _listenersDict.erase(it) : std::next(it);
    }
}

// nextId_ keeps counting, so an old id does not match a listener registered later.
void EventDispatcher::ClearAllListener() { _listenersDict.clear(); }

int EventDispatcher::CallbackCount(EventID eventID) const {
    auto it = _listenersDict.find(eventID);
    return it == _listenersDict.end() ? 0 : static_cast<int>(it->second.size());
}

// The sender is passed on as the owner, so the callback ends when that component is destroyed.
EventDispatcher::ListenerId EventDispatcherExtension::RegisterListener(vel::Component* sender, EventID eventID,
                                                                        EventDispatcher::Callback callback) {
    return EventDispatcher::Instance().RegisterListener(eventID, std::move(callback), sender);
}

void EventDispatcherExtension::PostEvent(vel::Component* sender, EventID eventID, const std::any& param) {
    EventDispatcher::Instance().PostEvent(eventID, sender, param);
}

void EventDispatcherExtension::PostEvent(vel::Component* sender, EventID eventID) {
    EventDispatcher::Instance().PostEvent(eventID, sender, {});
}
