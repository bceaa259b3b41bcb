#pragma once
// The root of every stat kind: a named number with a base value.
#include <string>

/// Stats are not copied: modifiers, linkers and displays hold on to them by address.
class Stat {
public:
    Stat() = default;
    virtual ~Stat() = default;
    Stat(const Stat&) = delete;
    Stat& operator=(const Stat&) = delete;

    virtual float StatValue() const { return StatBaseValue(); }
    virtual float StatBaseValue() const { return statBaseValue; }
    /// Stores the base only; a modifiable stat recomputes on its next UpdateModifiers.
    virtual void StatBaseValue(float value) { statBaseValue = value; }

    std::string statName;

protected:
    float statBaseValue = 0.0f;
};
