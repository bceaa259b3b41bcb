#pragma once
// A multicast callback list for the stat framework's value-change and level events.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "stats/StatConnection.h"

/// Handlers run in the order they subscribed; the same handler may subscribe more than once.
/// A handler unsubscribed during a raise is not called by it; one subscribed during a raise
/// waits for the next one.
template <class... Args>
class StatEvent {
public:
    using Handler = std::function<void(Args...)>;

    StatEvent() = default;
    StatEvent(const StatEvent&) = delete;
    StatEvent& operator=(const StatEvent&) = delete;

    [[nodiscard]] StatConnection Subscribe(Handler handler) {
        Prune();
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        slots_.push_back(slot);
        return StatConnection(slot);
    }

    void Unsubscribe(StatConnection& connection) { connection.Disconnect(); }

    void Raise(Args... args) {
        Prune();
        // A copy, so handlers may subscribe, unsubscribe or destroy the owner while it runs.
        auto snapshot = slots_;
        for (const auto& slot : snapshot)
            if (slot->connected) slot->handler(args...);
    }

    std::size_t SubscriberCount() const {
        return static_cast<std::size_t>(
            std::count_if(slots_.begin(), slots_.end(), [](const auto& slot) { return slot->connected; }));
    }

private:
    struct Slot : StatSlotBase {
        Handler handler;
    };

    void Prune() {
        std::erase_if(slots_, [](const auto& slot) { return !slot->connected; });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
};
