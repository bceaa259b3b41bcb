#pragma once
#include <functional>

#include "stats/StatConnection.h"

class Stat;

/// A stat with a current value that announces its changes (sender: the stat).
class IStatCurrentValueChange {
public:
    using Handler = std::function<void(Stat&)>;
    virtual ~IStatCurrentValueChange() = default;
    [[nodiscard]] virtual StatConnection SubscribeOnCurrentValueChange(Handler handler) = 0;
    virtual void UnsubscribeOnCurrentValueChange(StatConnection& connection) = 0;
};
