/*
 * Keeps record types in a map under their normalized full name and normalizes each lookup the same
 * way, so both separator spellings reach one entry.
 */
#include "data/CsvTools/RecordTypeRegistry.h"

#include <utility>

namespace Korvel::CsvTools {

RecordTypeRegistry& RecordTypeRegistry::Instance() {
    static RecordTypeRegistry registry;
    return registry;
}

void RecordTypeRegistry::Register(RecordType type) {
    std::string name = vel::ComponentRegistry::Normalize(type.fullName);
    type.fullName = name;
    // A second registration under the same normalized name replaces the first.
    byName_.insert_or_assign(std::move(name), std::move(type));
}

const RecordType* RecordTypeRegistry::Find(std::string_view fullName) const {
    auto it = byName_.find(vel::ComponentRegistry::Normalize(fullName));
    return it == byName_.end() ? nullptr : &it->second;
}

}  // namespace Korvel::CsvTools
