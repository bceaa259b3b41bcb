#pragma once
#include <functional>

#include "stats/StatConnection.h"

class Stat;

/// A stat that announces changes of its value (sender: the stat).
class IStatValueChange {
public:
    using Handler = std::function<void(Stat&)>;
    virtual ~IStatValueChange() = default;
    [[nodiscard]] virtual StatConnection SubscribeOnValueChange(Handler handler) = 0;
    virtual void UnsubscribeOnValueChange(StatConnection& connection) = 0;
};
