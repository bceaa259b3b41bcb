#pragma once
// Item texts in tables, read strictly: "kind:id:amount", items joined by "~"
// ("Resources:Gold:50~Resources:Gem:5"). The kind is a resource-kind name or number; with the kind
// Resources the id may also be a currency name. In a table every part must be readable: a bad
// amount is an error here, never a grant of 0.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"

/// One parsed item: the resource kind and the id as their stored integers, and the amount.
struct ParsedItem {
    std::int32_t type = 0;   ///< TypeResources: None 0, Resources 1, Artifact 2, Fragment 3
    std::int32_t id = -1;    ///< with Resources, a TypeResourcesValue: Gold 0, Gem 1, Stamina 2, Exp 3, KeyGacha 4
    std::int32_t value = 0;  ///< the amount

    bool operator==(const ParsedItem&) const = default;
    void Fields(vel::FieldVisitor& f) { f("type", type)("id", id)("value", value); }
};

/// One item text; throws std::invalid_argument saying which part is wrong.
ParsedItem ParseItemStrict(std::string_view text);
/// A "~"-separated list of item texts, in text order.
std::vector<ParsedItem> ParseItemsStrict(std::string_view text);
