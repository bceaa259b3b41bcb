#pragma once
#include "stats/StatModifier.h"

/// A flat addition applied last.
class StatModTotalAdd : public StatModifier {
public:
    using StatModifier::StatModifier;
    std::int32_t Order() const override { return 4; }
    float ApplyModifier(float /*statValue*/, float modValue) const override { return modValue; }
};
