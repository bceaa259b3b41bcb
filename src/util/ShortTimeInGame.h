#pragma once
#include <cstdint>

#include "frame/TimeInGame.h"

/// A short copy of a calendar time.
struct ShortTimeInGame {
    std::int32_t d = 0, mo = 0, y = 0, mi = 0, h = 0, s = 0;

    ShortTimeInGame() = default;
    explicit ShortTimeInGame(const TimeInGame& t)
        : d(t.Day), mo(t.Month), y(t.Year), mi(t.Minutes), h(t.Hours), s(t.Second) {}
};
