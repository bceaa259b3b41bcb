#pragma once
// A modifiable stat that also grows with a level and adds values linked from other stats.
#include <cstdint>
#include <vector>

#include "stats/IStatLinkable.h"
#include "stats/IStatScalable.h"
#include "stats/StatModifiable.h"

class Attribute : public StatModifiable, public IStatScalable, public IStatLinkable {
public:
    using StatModifiable::StatBaseValue;
    /// Base, plus the level value, plus the linked values.
    float StatBaseValue() const override;
    float StatLinkerValue() const override { return statLinkerValue; }

    /// Listens to the linker; does not recompute by itself. Refuses, with an error, a linker
    /// whose stat depends on this one (directly or through its own linkers): the two would
    /// update each other without end.
    bool AddLinker(StatLinker& linker) override;
    void RemoveLinker(StatLinker& linker) override;
    void ClearLinkers() override;
    /// Sums the linkers' values in list order, then announces the change.
    void UpdateLinkers() override;

    void ScaleStat(std::int32_t level) override;

    /// The stats read by this attribute's linkers, in list order.
    std::vector<const Stat*> LinkedStats() const;

private:
    struct LinkerEntry {
        StatLinker* linker;
        StatConnection connection;  // dead once the linker is destroyed
    };

    std::vector<LinkerEntry> statLinkers;
    float statLevelValue = 0.0f;
    float statLinkerValue = 0.0f;
};
