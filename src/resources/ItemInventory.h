#pragma once
// What the player holds, one entry per id: the wallet reads and changes amounts through these.
#include <cstdint>
#include <stdexcept>

#include "platform/core/Fields.h"
#include "platform/prefs/MaskedIntField.h"
#include "resources/TypeResources.h"

/// An operation a kind of item does not have (adding to a distinct item).
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ItemInventory {
public:
    TypeResources type = TypeResources::None;
    vel::MaskedInt32 idItem;

    virtual ~ItemInventory() = default;
    /// The amount held.
    virtual std::int64_t Value() const = 0;
    virtual void Add(std::int64_t number) = 0;
    virtual void Sub(std::int64_t number) = 0;

    void Fields(vel::FieldVisitor& f) { f("type", type)("idItem", idItem); }

protected:
    ItemInventory() = default;
    ItemInventory(const ItemInventory&) = default;
    ItemInventory& operator=(const ItemInventory&) = default;
};
