/*
 * Stores the new value before raising, so handlers read it.
 */
#include "stats/StatModifier.h"

void StatModifier::Value(float newValue) {
    if (newValue == value) return;
    value = newValue;
    OnValueChange.Raise(*this);
}
