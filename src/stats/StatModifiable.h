#pragma once
// A stat changed by ordered modifiers, announcing each recomputation.
#include <vector>

#include "stats/IStatModifiable.h"
#include "stats/IStatValueChange.h"
#include "stats/Stat.h"
#include "stats/StatEvent.h"

class StatModifiable : public Stat, public IStatModifiable, public IStatValueChange {
public:
    /// Base plus modifiers, never below 0 and never infinite.
    float StatValue() const override;
    float StatModifierValue() const override { return statModValue; }

    /// Listens to the modifier's value changes; does not recompute by itself. The subscription
    /// ends with this stat; a modifier destroyed first simply stops counting.
    void AddModifier(StatModifier& mod) override;
    /// Removes the first occurrence; does not recompute by itself.
    void RemoveModifier(StatModifier& mod) override;
    void ClearModifiers() override;
    /// Applies the groups in ascending order, then announces the change.
    void UpdateModifiers() override;

    [[nodiscard]] StatConnection SubscribeOnValueChange(Handler handler) override { return OnValueChange.Subscribe(std::move(handler)); }
    void UnsubscribeOnValueChange(StatConnection& connection) override { OnValueChange.Unsubscribe(connection); }

protected:
    void RaiseValueChange() { OnValueChange.Raise(*this); }

private:
    struct ModEntry {
        StatModifier* mod;
        StatConnection connection;  // dead once the modifier is destroyed
    };

    StatEvent<Stat&> OnValueChange;
    std::vector<ModEntry> statMods;
    float statModValue = 0.0f;
};
