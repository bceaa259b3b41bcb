#include "screens/BackgroundMusic.h"

#include "platform/scene/AudioSystem.h"
#include "screens/SoundManager.h"

namespace Korvel::Sound {

int BackgroundMusic::Play() {
    // A missing or broken recipe gives an error line naming it and no music.
    AudioClipPtr clip = vel::AudioSystem::Current().LoadClip(kClipPath);
    if (!clip) return 0;
    if (Audio* playing = SoundManager::GetAudio(AudioType::Music, false, clip); playing && playing->IsPlaying && !playing->Stopping)
        return playing->AudioID;
    return SoundManager::PlayMusic(clip, kVolume, true, true, kFadeInSeconds, kFadeOutSeconds);
}

}  // namespace Korvel::Sound
