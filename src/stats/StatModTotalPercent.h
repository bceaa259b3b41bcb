#pragma once
#include "stats/StatModifier.h"

/// A percentage of the base plus every earlier group.
class StatModTotalPercent : public StatModifier {
public:
    using StatModifier::StatModifier;
    std::int32_t Order() const override { return 3; }
    float ApplyModifier(float statValue, float modValue) const override { return statValue * modValue; }
};
