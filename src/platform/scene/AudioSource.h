#pragma once
// A component that plays one clip at a time on the engine's audio device, plus any number of
// one-shots. Everything it plays ends when it is disabled, its object deactivated or destroyed.
//
//   auto& source = object.AddComponent<AudioSource>();
//   source.set_clip(AudioSystem::Of(engine).LoadClip("Sounds/Win"));
//   source.loop = true;
//   source.Play();
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace vel {

class AudioSystem;

class AudioSource : public Component {
public:
    /// The clip's asset path in templates ("Sounds/Win"); loaded when the source wakes.
    AssetPath clipPath;
    float volume = 1;        ///< 0..1, applied every frame
    bool loop = false;
    bool playOnAwake = true; ///< plays the clip each time the source is enabled
    bool mute = false;       ///< plays on at volume 0
    float pitch = 1;         ///< above 0; 2 is an octave up and twice as fast; taken at Play
    float panStereo = 0;     ///< -1 left .. 1 right; taken at Play
    int priority = 128;      ///< 0 (most important) .. 256; kept for the game, voices are not limited

    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// Takes effect at the next Play; what plays now goes on.
    void set_clip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

    /// Starts the clip from its beginning (restarting it if it plays). A source that is not active
    /// and enabled, or has no clip, plays nothing and says so in a warning.
    void Play();
    /// Ends the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `clip` once beside the main clip, at volume × volumeScale, without touching it.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    /// Hands `volume` and `mute` to the device now rather than at the next frame's start, so a
    /// volume control is heard in the frame it moves.
    void ApplyVolume();

    /// True while the clip or a one-shot sounds; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    /// Seconds into the clip (wrapping when it loops); 0 when it does not play.
    float time() const { return static_cast<float>(time_); }
    /// The device's voice of the main clip; empty when it does not play.
    VoiceId voice() const { return voice_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& f) override;

private:
    friend class AudioSystem;
    AudioSystem* System();
    float EffectiveVolume(float scale = 1) const;
    void Advance(double seconds);
    void ForgetVoices();

    std::shared_ptr<const AudioClip> clip_;
    AudioSystem* system_ = nullptr;
    VoiceId voice_;
    struct OneShot { VoiceId voice; float scale; };
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    double time_ = 0;
    double playLength_ = 0;  // of the clip the main voice plays
};

}  // namespace vel
