/*
 * Defines the two outcomes of an answer and the text of each for vel::EnumNames, whose array size
 * and rows have to follow when a value is added.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"

/// How a level's answer went.
enum class Result : std::int32_t {
    True = 0,   ///< right
    False = 1,  ///< wrong
};

template <> struct vel::EnumNames<Result> {
    static constexpr std::array<std::pair<std::string_view, Result>, 2> values{{
        {"True", Result::True}, {"False", Result::False},
    }};
};
