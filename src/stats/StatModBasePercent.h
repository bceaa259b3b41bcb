#pragma once
#include "stats/StatModifier.h"

/// A percentage of the base value, applied first.
class StatModBasePercent : public StatModifier {
public:
    using StatModifier::StatModifier;
    std::int32_t Order() const override { return 1; }
    float ApplyModifier(float statValue, float modValue) const override { return statValue * modValue; }
};
