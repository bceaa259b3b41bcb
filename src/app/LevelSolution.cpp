/*
 * Keeps one factory per design id; Make calls it for a fresh solution each time.
 */
#include "app/LevelSolution.h"

#include <map>

namespace {

// Filled by static initialisers before main; read-only afterwards.
std::map<int, LevelSolutions::Factory>& Table() {
    // Built on first use, so registrations from other files' static initialisers work in any
    // order.
    static std::map<int, LevelSolutions::Factory> table;
    return table;
}

}  // namespace

bool LevelSolutions::Register(int designId, Factory factory) {
    Table()[designId] = std::move(factory);
    return true;
}

std::unique_ptr<LevelSolution> LevelSolutions::Make(int designId) {
    auto it = Table().find(designId);
    return it == Table().end() ? nullptr : it->second();
}
