#pragma once
#include <cstdint>

#include "resources/ItemArtifact.h"

/// A stack of copies of one artifact; taking has no floor (the wallet checks first).
class ItemStack : public ItemArtifact {
public:
    ItemStack() = default;
    ItemStack(std::int32_t id, std::int32_t count, TypeResources kind);

    /// fragment + number, kept within 32 bits.
    void Add(std::int64_t number) override;
    /// fragment - number, may go below 0, kept within 32 bits.
    void Sub(std::int64_t number) override;
    bool IsCanStack() const override { return true; }
};
