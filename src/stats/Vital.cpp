/*
 * Corrects the current value lazily: the setter stores and announces it unclamped, and the getter
 * clamps it when read.
 */
#include "stats/Vital.h"

float Vital::StatCurrentValue() {
    if (statCurrentValue > StatValue())
        statCurrentValue = StatValue();
    else if (statCurrentValue < 0.0f)
        statCurrentValue = 0.0f;
    return statCurrentValue;
}

void Vital::StatCurrentValue(float value) {
    if (value == statCurrentValue) return;
    statCurrentValue = value;
    OnCurrentValueChange.Raise(*this);
}
