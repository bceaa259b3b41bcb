#pragma once
// An attribute with a current value (health, shield) bounded by the attribute's value.
#include "stats/Attribute.h"
#include "stats/IStatCurrentValueChange.h"

class Vital : public Attribute, public IStatCurrentValueChange {
public:
    /// The current value, first corrected into [0, StatValue] and stored without an event.
    float StatCurrentValue();
    /// Stores and announces the value when it differs from the stored one.
    void StatCurrentValue(float value);
    void SetCurrentValueToMax() { StatCurrentValue(StatValue()); }

    [[nodiscard]] StatConnection SubscribeOnCurrentValueChange(IStatCurrentValueChange::Handler handler) override {
        return OnCurrentValueChange.Subscribe(std::move(handler));
    }
    void UnsubscribeOnCurrentValueChange(StatConnection& connection) override { OnCurrentValueChange.Unsubscribe(connection); }

private:
    float statCurrentValue = 0.0f;
    StatEvent<Stat&> OnCurrentValueChange;
};
