#include "screens/Audio.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "screens/SoundManager.h"

namespace Korvel::Sound {
namespace {

/// Ids are never reused within a run.
struct AudioIdCounter {
    int next = 0;
};

}  // namespace

Audio::Audio(AudioType audioType, AudioClipPtr clip, bool loop, bool persist, float volume, float fadeInValue,
             float fadeOutValue, vel::Transform* sourceTransform)
    : AudioID(vel::Engine::Current().Static<AudioIdCounter>().next++) {
    Init(audioType, std::move(clip), loop, persist, volume, fadeInValue, fadeOutValue, sourceTransform);
}

void Audio::Init(AudioType audioType, AudioClipPtr clip, bool loop, bool persist, float volume, float fadeInValue,
                 float fadeOutValue, vel::Transform* sourceTransform) {
    Type = audioType;
    Clip = std::move(clip);
    Loop = loop;
    Persist = persist;
    initTargetVolume_ = volume;
    targetVolume_ = volume;
    FadeInSeconds = fadeInValue;
    FadeOutSeconds = fadeOutValue;
    sourceTransform_ = sourceTransform;
    Volume = 0;
    tempFadeSeconds_ = -1;
    Pooled = false;
    IsPlaying = false;
    Paused = false;
    Activated = false;
    Stopping = false;
    if (audioSource_) ApplySourceSettings();
}

void Audio::ApplySourceSettings() {
    vel::AudioSource& source = *audioSource_;
    source.playOnAwake = false;
    source.set_clip(Clip);
    source.loop = Loop;
    source.mute = false;
    source.priority = 128;
    source.pitch = 1;
    source.panStereo = 0;
    // The engine's voices are 2D only; the game positions none of its sounds.
}

void Audio::Play() { Play(initTargetVolume_); }

void Audio::Play(float volume) {
    if (Pooled && !SoundManager::Unpool(*this)) return;
    if (!audioSource_) {
        audioSource_ = vel::Ref<vel::AudioSource>(&SoundManager::TakeSource());
        ApplySourceSettings();
    }
    vel::AudioSource& source = *audioSource_;
    source.set_enabled(true);
    source.set_clip(Clip);
    source.loop = Loop;
    // Until the first frame step the voice plays at what the fade has reached, not at full level.
    source.volume = Volume * SoundManager::CategoryVolume(Type) * SoundManager::GlobalVolume();
    source.Play();
    IsPlaying = true;
    // A play cancels a stop still fading: otherwise a music that PlayAudio has just stopped with
    // the others would be cut off the moment its fade-in reads 0.
    Stopping = false;
    targetVolume_ = volume;
    fadeInterpolater_ = 0;
    onFadeStartVolume_ = Volume;
}

void Audio::Stop() {
    targetVolume_ = 0;
    Stopping = true;
    fadeInterpolater_ = 0;
    onFadeStartVolume_ = Volume;
}

float Audio::FadeTime() const {
    if (tempFadeSeconds_ >= 0) return tempFadeSeconds_;
    return Volume <= targetVolume_ ? FadeInSeconds : FadeOutSeconds;
}

void Audio::Update(float unscaledDeltaTime, float categoryVolume, float globalVolume) {
    vel::AudioSource* source = audioSource_.get();
    if (!source) return;
    Activated = true;
    if (Volume != targetVolume_) {
        fadeInterpolater_ += unscaledDeltaTime;
        float fadeTime = FadeTime();
        float t = fadeTime > 0 ? std::clamp(fadeInterpolater_ / fadeTime, 0.0f, 1.0f) : 1.0f;
        Volume = t >= 1 ? targetVolume_ : onFadeStartVolume_ + (targetVolume_ - onFadeStartVolume_) * t;
    } else {
        tempFadeSeconds_ = -1;
    }
    source->volume = Volume * categoryVolume * globalVolume;
    if (Volume == 0 && Stopping) {
        source->Stop();
        Stopping = false;
        IsPlaying = false;
        Paused = false;
    }
    IsPlaying = source->isPlaying();
}

void Audio::DestroySource() {
    if (vel::AudioSource* source = audioSource_.get()) {
        // Destruction waits for the end of the frame; the voice must not.
        source->Stop();
        vel::Engine::Current().Destroy(source);
    }
    audioSource_.reset();
}

}  // namespace Korvel::Sound
