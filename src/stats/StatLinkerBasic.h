#pragma once
#include "stats/StatLinker.h"

/// The linked stat's value times a ratio, truncated toward zero to a whole number.
class StatLinkerBasic : public StatLinker {
public:
    StatLinkerBasic(Stat& stat, float ratio) : StatLinker(stat), ratio(ratio) {}

    /// Saturates at the 32-bit limits; a product that is not a number gives 0.
    std::int32_t Value() const override;
    float Ratio() const { return ratio; }

private:
    float ratio;
};
