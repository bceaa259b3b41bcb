#pragma once
// A value that changes a modifiable stat; its kind fixes when and how it applies.
#include <cstdint>
#include <functional>

#include "stats/StatEvent.h"

/// Owned by whoever creates it; one modifier may be added to several stats, and each of them
/// recomputes when its value changes.
class StatModifier {
public:
    using Handler = std::function<void(StatModifier&)>;

    StatModifier() = default;
    explicit StatModifier(float value) : value(value) {}
    StatModifier(float value, bool stacks) : value(value), stacks(stacks) {}
    virtual ~StatModifier() = default;
    StatModifier(const StatModifier&) = delete;
    StatModifier& operator=(const StatModifier&) = delete;

    /// Groups apply in ascending order.
    virtual std::int32_t Order() const = 0;
    /// What the group adds to the stat, given the stat's value so far and the group's value.
    virtual float ApplyModifier(float statValue, float modValue) const = 0;

    float Value() const { return value; }
    /// Announces the change only when the value differs.
    void Value(float newValue);
    /// Stacking modifiers of one kind add up; non-stacking ones count only when the largest
    /// of them beats that sum.
    bool Stacks() const { return stacks; }

    [[nodiscard]] StatConnection SubscribeOnValueChange(Handler handler) { return OnValueChange.Subscribe(std::move(handler)); }
    void UnsubscribeOnValueChange(StatConnection& connection) { OnValueChange.Unsubscribe(connection); }

private:
    float value = 0.0f;
    bool stacks = true;
    StatEvent<StatModifier&> OnValueChange;
};
