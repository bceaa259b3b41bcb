/*
 * Keeps a stat's base value as the sum of three parts: its own base, a level part and a part read
 * from other stats through linkers. A linker's change event runs UpdateLinkers, which adds up the
 * linked part again and announces it. Adding, removing or clearing linkers leaves the cached sum
 * alone until UpdateLinkers next runs.
 */
#include "stats/Attribute.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Log.h"
#include "stats/StatLinker.h"

namespace {

std::string Describe(const Stat& stat) {
    return stat.statName.empty() ? std::string("(unnamed stat)") : "\"" + stat.statName + "\"";
}

// Walks the linkers from `stat` outwards; shared stats are visited once.
bool DependsOn(const Stat& stat, const Stat& target) {
    std::vector<const Stat*> pending{&stat};
    std::unordered_set<const Stat*> seen;
    while (!pending.empty()) {
        const Stat* current = pending.back();
        pending.pop_back();
        if (current == &target) return true;
        if (!seen.insert(current).second) continue;
        // Only attributes have linkers, so any other stat ends its branch of the walk.
        if (const auto* attribute = dynamic_cast<const Attribute*>(current)) {
            for (const Stat* linked : attribute->LinkedStats()) pending.push_back(linked);
        }
    }
    return false;
}

}  // namespace

float Attribute::StatBaseValue() const {
    // With a base of 10, level 3 and linked values adding up to 5, the result is 18.
    return statBaseValue + statLevelValue + statLinkerValue;
}

bool Attribute::AddLinker(StatLinker& linker) {
    // If A already reads B, a linker on B that reads A is refused: the walk starts at A and
    // reaches B.
    if (DependsOn(linker.LinkedStat(), *this)) {
        vel::Log::Errorf("Stat linker refused: linking {} to {} would make it depend on itself", Describe(*this),
                         Describe(linker.LinkedStat()));
        return false;
    }
    // The callback holds `this`, so the attribute must stay at its address while subscribed.
    // Adding a linker twice makes two entries, and its value then counts twice.
    statLinkers.push_back({&linker, linker.SubscribeOnValueChange([this](StatLinker&) { UpdateLinkers(); })});
    return true;
}

void Attribute::RemoveLinker(StatLinker& linker) {
    // Removes the first matching entry only; an unknown linker is ignored.
    auto it = std::find_if(statLinkers.begin(), statLinkers.end(), [&](const LinkerEntry& e) { return e.linker == &linker; });
    if (it != statLinkers.end()) statLinkers.erase(it);
}

void Attribute::ClearLinkers() {
    statLinkers.clear();
}

void Attribute::UpdateLinkers() {
    // Must come before the sum: a dead connection means the linker is destroyed, and its pointer
    // must not be followed.
    std::erase_if(statLinkers, [](const LinkerEntry& e) { return !e.connection.Connected(); });
    statLinkerValue = 0.0f;
    for (const LinkerEntry& e : statLinkers) statLinkerValue += static_cast<float>(e.linker->Value());
    RaiseValueChange();
}

void Attribute::ScaleStat(std::int32_t level) {
    // The level number itself is the bonus, so level 5 adds 5. It replaces the previous level's
    // value.
    statLevelValue = static_cast<float>(level);
    RaiseValueChange();
}

// Being const, it skips dead entries instead of erasing them as UpdateLinkers does.
std::vector<const Stat*> Attribute::LinkedStats() const {
    std::vector<const Stat*> stats;
    for (const LinkerEntry& e : statLinkers)
        if (e.connection.Connected()) stats.push_back(&e.linker->LinkedStat());
    return stats;
}
