#pragma once
// Sound-clip fields of the story levels: a clip named by asset path ("Sounds/Footsteps"), played
// as a sound effect, so the level's stop-all and the end-of-level window end it with the rest.
#include "platform/assets/Resources.h"
#include "platform/core/Fields.h"
#include "platform/scene/AudioSystem.h"
#include "screens/SoundManager.h"

class LevelClips {
public:
    /// An empty path plays nothing; a missing clip has already been logged by the loader.
    static void Play(const vel::AssetPath& clip, bool loop) {
        if (clip.empty()) return;
        if (auto loaded = vel::Resources::Load<vel::AudioClip>(clip.path))
            Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::AudioClipPtr(loaded), loop);
    }
    /// Stops the sound effect playing `clip`, if one is.
    static void Stop(const vel::AssetPath& clip) {
        if (clip.empty()) return;
        auto loaded = vel::Resources::Load<vel::AudioClip>(clip.path);
        for (auto& [id, audio] : Korvel::Sound::SoundManager::soundsAudio())
            if (audio && loaded && audio->Clip == loaded && audio->IsPlaying) audio->Stop();
    }
};
