/*
 * The resource kinds that key the wallet's map and open an item text.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"

/// Kind of a resource; stored as its number.
enum class TypeResources : std::int32_t { None = 0, Resources = 1, Artifact = 2, Fragment = 3 };

// ReadKind accepts only kinds listed here, by name or by number, so a new kind needs its entry
// too.
template <> struct vel::EnumNames<TypeResources> {
    static constexpr std::array<std::pair<std::string_view, TypeResources>, 4> values{{
        {"None", TypeResources::None}, {"Resources", TypeResources::Resources},
        {"Artifact", TypeResources::Artifact}, {"Fragment", TypeResources::Fragment},
    }};
};
