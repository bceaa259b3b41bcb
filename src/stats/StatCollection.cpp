/*
 * Keeps one stat per type in a lazily built map and routes modifier and scaling requests to the
 * stats. Each request goes through Find, which looks up the stat and casts it to the interface the
 * request needs; on null the caller stops, so nothing changes. The update flag decides whether the
 * stat recomputes right after a modifier change or waits for a later update call. The
 * collection-wide methods repeat the single-stat ones for each held type.
 */
#include "stats/StatCollection.h"

#include <stdexcept>
#include <vector>

#include "platform/core/Log.h"
#include "stats/IStatModifiable.h"
#include "stats/IStatScalable.h"

namespace {

std::string Quoted(StatType type) {
    return "\"" + StatTypeName(type) + "\"";
}

constexpr const char* kStatCollectionMissing = ", but StatCollection does not contain that stat";

}  // namespace

std::map<StatType, std::unique_ptr<Stat>>& StatCollection::StatDict() {
    if (!statDict) {
        // The map exists before ConfigureStats runs, so the stats it creates land in it.
        statDict = std::make_unique<std::map<StatType, std::unique_ptr<Stat>>>();
        // CreateStat calls made in here come back to StatDict, find the map already set and skip
        // this branch, so the setup does not recurse.
        ConfigureStats();
    }
    return *statDict;
}

Stat& StatCollection::EnterStat(StatType statType, std::unique_ptr<Stat> stat) {
    // The slot is claimed with a null first, so a duplicate type throws before the held stat is
    // touched; the rejected new stat is freed with its unique_ptr.
    auto [it, inserted] = StatDict().try_emplace(statType, nullptr);
    if (!inserted) throw std::invalid_argument("StatCollection already holds a stat for " + Quoted(statType));
    it->second = std::move(stat);
    return *it->second;
}

bool StatCollection::ContainStat(StatType statType) {
    return StatDict().contains(statType);
}

Stat* StatCollection::GetStat(StatType statType) {
    auto& dict = StatDict();
    auto it = dict.find(statType);
    return it == dict.end() ? nullptr : it->second.get();
}

// The text pieces are joined around the quoted type name, so each caller's warning names its own
// operation. Capability is an interface unrelated to Stat, which is why the cast must be dynamic:
// it crosses from Stat to a sibling base of the same object.
template <class Capability>
Capability* StatCollection::Find(StatType target, const char* missingBegin, const char* missingEnd,
                                 const char* lackingBegin) {
    Stat* stat = GetStat(target);
    if (!stat) {
        vel::Log::Warning(missingBegin + Quoted(target) + missingEnd);
        return nullptr;
    }
    auto* capable = dynamic_cast<Capability*>(stat);
    if (!capable) vel::Log::Warning(lackingBegin + Quoted(target));
    return capable;
}

void StatCollection::AddStatModifier(StatType target, StatModifier& mod, bool update) {
    auto* stat = Find<IStatModifiable>(target, "[Stats] Trying to add Stat Modifier to ",
                                       ", but Stats does not contain that stat",
                                       "[Stats] Trying to add Stat Modifier to non modifiable stat ");
    if (!stat) return;
    stat->AddModifier(mod);
    // With update left false, several modifiers can be added and paid for with one recomputation
    // at the end.
    if (update) stat->UpdateModifiers();
}

void StatCollection::RemoveStatModifier(StatType target, StatModifier& mod, bool update) {
    auto* stat = Find<IStatModifiable>(target, "[Stats] Trying to remove Stat Modifier from ", kStatCollectionMissing,
                                       "[Stats] Trying to remove Stat Modifier from non modifiable stat ");
    if (!stat) return;
    stat->RemoveModifier(mod);
    if (update) stat->UpdateModifiers();
}

void StatCollection::ClearStatModifier(StatType target, bool update) {
    auto* stat = Find<IStatModifiable>(target, "[Stats] Trying to clear Stat Modifiers from ", kStatCollectionMissing,
                                       "[Stats] Trying to clear Stat Modifiers from non modifiable stat ");
    if (!stat) return;
    stat->ClearModifiers();
    if (update) stat->UpdateModifiers();
}

void StatCollection::UpdateStatModifer(StatType target) {
    auto* stat = Find<IStatModifiable>(target, "[Stats] Trying to Update Stat Modifiers for ", kStatCollectionMissing,
                                       "[Stats] Trying to Update Stat Modifiers for a non modifiable stat ");
    if (stat) stat->UpdateModifiers();
}

void StatCollection::ScaleStat(StatType target, std::int32_t level) {
    auto* stat = Find<IStatScalable>(target, "[Stats] Trying to Scale Stat for ", kStatCollectionMissing,
                                     "[Stats] Trying to Scale Stat with a non scalable stat ");
    if (stat) stat->ScaleStat(level);
}

namespace {

// The held types, taken before a walk so that handlers changing the map cannot upset it.
std::vector<StatType> HeldTypes(const std::map<StatType, std::unique_ptr<Stat>>& dict) {
    std::vector<StatType> types;
    for (const auto& [type, stat] : dict) types.push_back(type);
    return types;
}

}  // namespace

void StatCollection::ClearStatModifiers(bool update) {
    // Each type is looked up again on its turn, so one removed by an earlier handler gives a
    // warning, not a dangling pointer. A held stat that is not modifiable also logs a warning
    // here.
    for (StatType type : HeldTypes(StatDict())) ClearStatModifier(type, update);
}

void StatCollection::UpdateStatModifiers() {
    for (StatType type : HeldTypes(StatDict())) UpdateStatModifer(type);
}

void StatCollection::ScaleStatCollection(std::int32_t level) {
    for (StatType type : HeldTypes(StatDict())) ScaleStat(type, level);
}
