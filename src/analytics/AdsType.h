#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"

/// Ad kinds, sent by name ("Intersititial" is the wire's spelling).
enum class AdsType : std::int32_t { Rewarded = 0, Intersititial = 1 };

template <> struct vel::EnumNames<AdsType> {
    static constexpr std::array<std::pair<std::string_view, AdsType>, 2> values{{
        {"Rewarded", AdsType::Rewarded}, {"Intersititial", AdsType::Intersititial},
    }};
};
