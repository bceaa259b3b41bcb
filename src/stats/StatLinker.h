#pragma once
// A value derived from another stat, added to an attribute.
#include <cstdint>
#include <functional>

#include "stats/StatEvent.h"

class Stat;

/// Owned by whoever creates it. The linked stat must outlive the linker. When that stat
/// announces value changes, the linker passes each one on as its own (sender: the linker).
class StatLinker {
public:
    using Handler = std::function<void(StatLinker&)>;

    explicit StatLinker(Stat& stat);
    virtual ~StatLinker() = default;
    StatLinker(const StatLinker&) = delete;
    StatLinker& operator=(const StatLinker&) = delete;

    [[nodiscard]] virtual StatConnection SubscribeOnValueChange(Handler handler) { return OnValueChange.Subscribe(std::move(handler)); }
    virtual void UnsubscribeOnValueChange(StatConnection& connection) { OnValueChange.Unsubscribe(connection); }
    virtual std::int32_t Value() const = 0;

    Stat& LinkedStat() const { return linkedStat; }

private:
    Stat& linkedStat;
    StatEvent<StatLinker&> OnValueChange;
    StatConnection statConnection;  // declared after the event it raises, so it goes first
};
