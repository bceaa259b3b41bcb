#pragma once

class StatModifier;

/// A stat whose value is changed by modifiers. Modifiers are owned by the caller.
class IStatModifiable {
public:
    virtual ~IStatModifiable() = default;
    virtual float StatModifierValue() const = 0;
    virtual void AddModifier(StatModifier& mod) = 0;
    virtual void RemoveModifier(StatModifier& mod) = 0;
    virtual void ClearModifiers() = 0;
    virtual void UpdateModifiers() = 0;
};
