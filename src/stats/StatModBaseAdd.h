#pragma once
#include "stats/StatModifier.h"

/// A flat addition to the base, after the base percentages.
class StatModBaseAdd : public StatModifier {
public:
    using StatModifier::StatModifier;
    std::int32_t Order() const override { return 2; }
    float ApplyModifier(float /*statValue*/, float modValue) const override { return modValue; }
};
