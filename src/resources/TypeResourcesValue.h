/*
 * Currency ids with the names that item texts and analytics use for them.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"

/// Currency ids within TypeResources::Resources.
enum class TypeResourcesValue : std::int32_t { None = -1, Gold = 0, Gem = 1, Stamina = 2, Exp = 3, KeyGacha = 4 };

// Item texts find ids here by name, so "Gold" reads as 0. PostCurrencyChange compares against the
// plain numbers 0 to 2, so renumbering must cover both.
template <> struct vel::EnumNames<TypeResourcesValue> {
    static constexpr std::array<std::pair<std::string_view, TypeResourcesValue>, 6> values{{
        {"None", TypeResourcesValue::None}, {"Gold", TypeResourcesValue::Gold}, {"Gem", TypeResourcesValue::Gem},
        {"Stamina", TypeResourcesValue::Stamina}, {"Exp", TypeResourcesValue::Exp},
        {"KeyGacha", TypeResourcesValue::KeyGacha},
    }};
};
