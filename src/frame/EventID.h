#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"

/// Keys of the event bus.
enum class EventID : std::int32_t {
    None = 0,
    ChangeGold = 1,          ///< no payload
    ChangeGem = 2,           ///< no payload
    ChangeStamina = 3,       ///< no payload
    UpdateSlideLoading = 4,  ///< float progress 0..1
    UpdateLevel = 5,         ///< no payload
    ShowRate = 6,
    ShowEndGame = 7,         ///< bool: true for a won level
};

template <> struct vel::EnumNames<EventID> {
    static constexpr std::array<std::pair<std::string_view, EventID>, 8> values{{
        {"None", EventID::None}, {"ChangeGold", EventID::ChangeGold}, {"ChangeGem", EventID::ChangeGem},
        {"ChangeStamina", EventID::ChangeStamina}, {"UpdateSlideLoading", EventID::UpdateSlideLoading},
        {"UpdateLevel", EventID::UpdateLevel}, {"ShowRate", EventID::ShowRate}, {"ShowEndGame", EventID::ShowEndGame},
    }};
};
