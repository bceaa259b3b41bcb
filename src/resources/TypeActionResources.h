/*
 * Tags a wallet change as earned, spent or bought.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"

/// What a wallet change was, as analytics names it.
enum class TypeActionResources : std::int32_t { Earn = 0, Spend = 1, Buy = 2 };

// The table enum_text::Name reads to get the text for a tag; a value left out of it would come out
// as its number.
template <> struct vel::EnumNames<TypeActionResources> {
    static constexpr std::array<std::pair<std::string_view, TypeActionResources>, 3> values{{
        {"Earn", TypeActionResources::Earn}, {"Spend", TypeActionResources::Spend}, {"Buy", TypeActionResources::Buy},
    }};
};
