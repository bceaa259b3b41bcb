#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"

namespace Korvel::Sound {

/// The named sound effects that screens and the level manager play from the sound table.
enum class SoundName { SoundButton = 0, Win = 1, Wrong = 2, HandClap = 3 };

}  // namespace Korvel::Sound

template <> struct vel::EnumNames<Korvel::Sound::SoundName> {
    using E = Korvel::Sound::SoundName;
    static constexpr std::array<std::pair<std::string_view, E>, 4> values{
        {{"SoundButton", E::SoundButton}, {"Win", E::Win}, {"Wrong", E::Wrong}, {"HandClap", E::HandClap}}};
};
