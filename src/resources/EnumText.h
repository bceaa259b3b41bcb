#pragma once
// Enumeration values as the names analytics and item texts use: the value's name, or its number
// when the enumeration has no name for it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace enum_text {

template <class E> std::string Name(E value) {
    for (const auto& [name, v] : vel::EnumNames<E>::values)
        if (v == value) return std::string(name);
    return std::to_string(static_cast<std::int64_t>(value));
}

/// The value with exactly this name.
template <class E> std::optional<E> Parse(std::string_view name) {
    for (const auto& [n, v] : vel::EnumNames<E>::values)
        if (n == name) return v;
    return std::nullopt;
}

template <class E> bool IsDefined(std::int64_t number) {
    for (const auto& entry : vel::EnumNames<E>::values)
        if (static_cast<std::int64_t>(entry.second) == number) return true;
    return false;
}

}  // namespace enum_text
