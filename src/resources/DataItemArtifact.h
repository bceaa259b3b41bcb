#pragma once
#include <cstdint>
#include <memory>

#include "resources/ItemArtifact.h"

/// An artifact with the level it is shown at.
struct DataItemArtifact {
    std::int32_t level = 0;
    std::shared_ptr<ItemArtifact> itemArtifact;

    DataItemArtifact(std::int32_t level_, std::shared_ptr<ItemArtifact> item) : level(level_), itemArtifact(std::move(item)) {}
};
