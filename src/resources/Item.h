#pragma once
// A grant: a resource kind, an id and an amount. Written as "kind:id:amount", items of a list
// joined by "~" ("Resources:Gold:50~Resources:Gem:5"). The kind is a TypeResources name or number;
// with the kind Resources the id may also be a TypeResourcesValue name. Blanks around a part are
// ignored.
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"
#include "resources/ItemBase.h"

/// An item text whose kind or id cannot be read (or, read strictly, whose amount cannot).
class ItemTextError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct Item : ItemBase {
    std::int32_t value = 0;

    /// Kind None, id -1, amount 0.
    Item() = default;
    /// Reads an item text leniently: a missing or unreadable amount gives 0; a bad kind or id
    /// throws ItemTextError naming the part.
    explicit Item(std::string_view itemData);
    Item(const Item& item) = default;
    Item& operator=(const Item& item) = default;
    Item(TypeResources type, std::int32_t id, std::int32_t value);

    /// The strict form, for tables: exactly three parts, and the amount must be a 32-bit integer.
    static Item ParseStrict(std::string_view itemData);
    /// A "~"-separated list read strictly, in text order.
    static std::vector<Item> ParseListStrict(std::string_view data);

    bool operator==(const Item& o) const { return type == o.type && id == o.id && value == o.value; }

    void Fields(vel::FieldVisitor& f) {
        ItemBase::Fields(f);
        f("value", value);
    }
};
