/*
 * Computes a stat's value from its base and its modifiers. UpdateModifiers sorts them by Order,
 * applies each equal-order group once and stores the total in statModValue, which StatValue adds
 * to the current base and clamps. A modifier's value change triggers the same recomputation
 * through its subscription.
 */
#include "stats/StatModifiable.h"

#include <algorithm>
#include <limits>

#include "stats/StatModifier.h"

namespace {

// Marks "no non-stacking modifier in this group"; only ever compared with other maxima.
constexpr float kNoNonStackingValue = -9999.0f;

// The value one group applies: the stacked sum, unless a non-stacking modifier beats it.
float GroupValue(const std::vector<StatModifier*>& group) {
    float sum = 0.0f;
    float max = kNoNonStackingValue;
    bool anyNonStacking = false;
    for (const StatModifier* mod : group) {
        if (mod->Stacks()) {
            sum += mod->Value();
        } else if (!anyNonStacking || mod->Value() > max) {
            max = mod->Value();
            anyNonStacking = true;
        }
    }
    // Stacking 2 and 3 with a non-stacking 4 gives 5; with a non-stacking 7 it gives 7.
    return (!anyNonStacking || sum > max) ? sum : max;
}

}  // namespace

float StatModifiable::StatValue() const {
    return std::clamp(StatBaseValue() + statModValue, 0.0f, std::numeric_limits<float>::max());
}

void StatModifiable::AddModifier(StatModifier& mod) {
    statMods.push_back({&mod, mod.SubscribeOnValueChange([this](StatModifier&) { UpdateModifiers(); })});
}

void StatModifiable::RemoveModifier(StatModifier& mod) {
    auto it = std::find_if(statMods.begin(), statMods.end(), [&](const ModEntry& e) { return e.mod == &mod; });
    // Erasing the entry destroys its connection, which also ends the subscription.
    if (it != statMods.end()) statMods.erase(it);
}

void StatModifiable::ClearModifiers() {
    statMods.clear();
}

void StatModifiable::UpdateModifiers() {
    // Must come before e.mod is used below: a dead connection means the pointer may dangle.
    std::erase_if(statMods, [](const ModEntry& e) { return !e.connection.Connected(); });
    statModValue = 0.0f;

    std::vector<StatModifier*> sorted;
    sorted.reserve(statMods.size());
    for (const ModEntry& e : statMods) sorted.push_back(e.mod);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const StatModifier* a, const StatModifier* b) { return a->Order() < b->Order(); });

    for (auto first = sorted.begin(); first != sorted.end();) {
        auto last = std::find_if(first, sorted.end(), [&](const StatModifier* m) { return m->Order() != (*first)->Order(); });
        std::vector<StatModifier*> group(first, last);
        // Base 100 with order 1 at 0.5, order 2 at 10 and order 3 at 0.25: 50, then 60, then 160 *
        // 0.25 = 40 more, so statModValue ends at 100.
        statModValue += group.front()->ApplyModifier(StatBaseValue() + statModValue, GroupValue(group));
        first = last;
    }
    RaiseValueChange();
}
