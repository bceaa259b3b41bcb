/*
 * Gives the sound groups fixed numbers and pairs each with its text name through a vel::EnumNames
 * specialization.
 */
#pragma once
#include <array>
#include <string_view>
#include <utility>

#include "platform/core/Fields.h"

namespace Korvel::Sound {

/// The mixing group of a sound.
enum class AudioType { Music = 0, Sound = 1, UISound = 2 };

}  // namespace Korvel::Sound

template <> struct vel::EnumNames<Korvel::Sound::AudioType> {
    using E = Korvel::Sound::AudioType;
    // A new enumerator needs its own pair here and a larger array size.
    static constexpr std::array<std::pair<std::string_view, E>, 3> values{
        {{"Music", E::Music}, {"Sound", E::Sound}, {"UISound", E::UISound}}};
};
