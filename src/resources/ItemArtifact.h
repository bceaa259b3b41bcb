#pragma once
#include <cstdint>

#include "resources/ItemInventory.h"

/// An artifact or fragment entry: its amount is `fragment`.
class ItemArtifact : public ItemInventory {
public:
    std::int32_t idOnInventory = 0;
    std::int32_t fragment = 0;
    vel::MaskedInt32 level{1};

    std::int64_t Value() const override { return fragment; }
    /// Whether copies add up in one entry.
    virtual bool IsCanStack() const = 0;

    void Fields(vel::FieldVisitor& f) {
        ItemInventory::Fields(f);
        f("idOnInventory", idOnInventory)("fragment", fragment)("level", level);
    }

protected:
    ItemArtifact() = default;
    ItemArtifact(const ItemArtifact&) = default;
    ItemArtifact& operator=(const ItemArtifact&) = default;
};
