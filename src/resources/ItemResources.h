#pragma once
#include <cstdint>

#include "resources/ItemInventory.h"

/// A currency held: an amount that never goes below 0 and never overflows.
class ItemResources : public ItemInventory {
public:
    vel::MaskedInt64 value;

    ItemResources() = default;
    ItemResources(std::int32_t id, std::int64_t amount, TypeResources kind);

    std::int64_t Value() const override { return value; }
    /// Saturates at the largest (and smallest) 64-bit value.
    void Add(std::int64_t number) override;
    /// max(value - number, 0), exactly.
    void Sub(std::int64_t number) override;

    void Fields(vel::FieldVisitor& f) {
        ItemInventory::Fields(f);
        f("value", value);
    }
};
