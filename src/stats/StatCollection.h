#pragma once
// The stats of one character by type, with requests routed to the stat that can serve them.
#include <map>
#include <memory>
#include <type_traits>

#include "stats/Stat.h"
#include "stats/StatType.h"

class StatModifier;

/// Owns its stats. A request for a type it does not hold, or for a capability the stat lacks,
/// changes nothing and logs one "[Stats]" warning.
class StatCollection {
public:
    StatCollection() = default;
    virtual ~StatCollection() = default;
    StatCollection(const StatCollection&) = delete;
    StatCollection& operator=(const StatCollection&) = delete;

    bool ContainStat(StatType statType);
    /// The stat, or null.
    Stat* GetStat(StatType statType);
    /// The stat as a T, or null when absent or of another kind.
    template <class T>
    T* GetStat(StatType type) {
        return dynamic_cast<T*>(GetStat(type));
    }
    /// Throws std::invalid_argument when the type is already held.
    template <class T>
    T& CreateStat(StatType statType) {
        static_assert(std::is_base_of_v<Stat, T>, "a StatCollection holds stats");
        return static_cast<T&>(EnterStat(statType, std::make_unique<T>()));
    }
    /// Throws like CreateStat when the type is held by a stat of another kind.
    template <class T>
    T& CreateOrGetStat(StatType statType) {
        if (T* stat = GetStat<T>(statType)) return *stat;
        return CreateStat<T>(statType);
    }

    void AddStatModifier(StatType target, StatModifier& mod, bool update = false);
    void RemoveStatModifier(StatType target, StatModifier& mod, bool update = false);
    void ClearStatModifier(StatType target, bool update = false);
    void ClearStatModifiers(bool update = false);
    void UpdateStatModifer(StatType target);
    void UpdateStatModifiers();
    void ScaleStat(StatType target, std::int32_t level);
    void ScaleStatCollection(std::int32_t level);

protected:
    /// Runs once, on the collection's first use: a subclass creates its stats here.
    virtual void ConfigureStats() {}

private:
    std::map<StatType, std::unique_ptr<Stat>>& StatDict();
    Stat& EnterStat(StatType statType, std::unique_ptr<Stat> stat);
    template <class Capability>
    Capability* Find(StatType target, const char* missingBegin, const char* missingEnd, const char* lackingBegin);

    std::unique_ptr<std::map<StatType, std::unique_ptr<Stat>>> statDict;
};
