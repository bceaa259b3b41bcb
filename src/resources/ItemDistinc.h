#pragma once
#include <cstdint>

#include "resources/ItemArtifact.h"

/// A unique artifact: never added to or taken from.
class ItemDistinc : public ItemArtifact {
public:
    void Add(std::int64_t) override { throw NotImplementedError("a distinct item cannot be added to"); }
    void Sub(std::int64_t) override { throw NotImplementedError("a distinct item cannot be taken from"); }
    bool IsCanStack() const override { return false; }
};
