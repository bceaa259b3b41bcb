#pragma once
// One clip in one category of the sound service: its voice, its state flags and its fade.
#include <memory>

#include "data/AudioType.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/scene/AudioSource.h"

namespace vel {
class Transform;
}

namespace Korvel::Sound {

using AudioClipPtr = std::shared_ptr<const vel::AudioClip>;

class Audio {
public:
    /// Takes the next id of the run; volume 0 and no voice until the first Play.
    Audio(AudioType audioType, AudioClipPtr clip, bool loop, bool persist, float volume, float fadeInValue,
          float fadeOutValue, vel::Transform* sourceTransform);

    int AudioID = 0;
    AudioType Type = AudioType::Sound;
    AudioClipPtr Clip;
    bool Loop = false;
    bool Persist = false;
    /// Before the category and master factors.
    float Volume = 0;
    float FadeInSeconds = 0;
    float FadeOutSeconds = 0;
    bool IsPlaying = false;
    bool Paused = false;
    bool Stopping = false;
    /// Set by the first frame step: only audio that has sounded is dropped on a scene load.
    bool Activated = false;
    bool Pooled = false;
    /// Playing the same clip again in the same category reuses this object.
    bool IsIgnoreDuplicateAudio = true;
    bool IsBasicAudio = false;

    /// Puts the object back to its just-created state with new arguments; keeps its id and voice.
    void Init(AudioType audioType, AudioClipPtr clip, bool loop, bool persist, float volume, float fadeInValue,
              float fadeOutValue, vel::Transform* sourceTransform);

    /// Plays at the volume it was prepared with.
    void Play();
    /// Restarts the clip and fades from the current volume to `volume`.
    void Play(float volume);
    /// Fades to silence over FadeOutSeconds; the voice ends when the fade does.
    void Stop();
    /// Once per frame, on real time: the fade, the voice's mixed volume and the end of a stop.
    /// `categoryVolume` and `globalVolume` are the service's factors for this category.
    void Update(float unscaledDeltaTime, float categoryVolume, float globalVolume);

    vel::AudioSource* AudioSource() const { return audioSource_.get(); }
    /// Lets a parked object's disabled voice go to another object.
    void ReleaseSource() { audioSource_.reset(); }
    /// Destroys the voice (scene loads drop non-persistent audio this way).
    void DestroySource();
    vel::Transform* SourceTransform() const { return sourceTransform_; }
    float TargetVolume() const { return targetVolume_; }

private:
    void ApplySourceSettings();
    float FadeTime() const;

    vel::Ref<vel::AudioSource> audioSource_;
    vel::Transform* sourceTransform_ = nullptr;  // not owned; null for 2D playback
    float targetVolume_ = 0;
    float initTargetVolume_ = 0;
    float fadeInterpolater_ = 0;
    float onFadeStartVolume_ = 0;
    float tempFadeSeconds_ = -1;  // −1: use the in or out time
};

}  // namespace Korvel::Sound
