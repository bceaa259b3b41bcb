#pragma once
#include <cstdint>

#include "platform/core/Fields.h"
#include "resources/TypeResources.h"

/// The kind and id of a grant.
struct ItemBase {
    TypeResources type = TypeResources::None;
    std::int32_t id = -1;

    void Fields(vel::FieldVisitor& f) { f("type", type)("id", id); }
};
