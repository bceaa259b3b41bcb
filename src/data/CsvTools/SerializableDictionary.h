#pragma once
// A map that the engine's serializer stores as two parallel lists, `keys` and `values`.
#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/Fields.h"

namespace Korvel::CsvTools {

template <class TKey, class TValue> class SerializableDictionary : public std::map<TKey, TValue> {
public:
    std::vector<TKey> keys;
    std::vector<TValue> values;

    /// Refills the lists from the map, in the map's order.
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : *this) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    /// Rebuilds the map from the lists: a later duplicate key wins; the longer list's surplus is ignored.
    void OnAfterDeserialize() {
        this->clear();
        std::size_t n = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < n; ++i) (*this)[keys[i]] = values[i];
    }

    void Fields(vel::FieldVisitor& f) { f("keys", keys)("values", values); }
};

}  // namespace Korvel::CsvTools
