#pragma once
#include "data/AudioType.h"
#include "data/SoundName.h"
#include "platform/core/Fields.h"

/// One entry of the sound table: which named effect plays which clip, and how.
struct SoundElement {
    Korvel::Sound::SoundName soundName = Korvel::Sound::SoundName::SoundButton;
    Korvel::Sound::AudioType audioType = Korvel::Sound::AudioType::Sound;
    vel::AssetPath clip;          ///< the clip's asset path ("Sounds/Win")
    float volume = 1;             ///< 0 to 1
    bool loop = false;
    bool persist = false;         ///< keeps playing across scene loads
    float fadeInSeconds = 0;
    float fadeOutSeconds = 0;

    void Fields(vel::FieldVisitor& f) {
        f("soundName", soundName)("audioType", audioType)("clip", clip)("volume", volume)("loop", loop)(
            "persist", persist)("fadeInSeconds", fadeInSeconds)("fadeOutSeconds", fadeOutSeconds);
    }
};
