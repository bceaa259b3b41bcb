/*
 * Plays a main clip and one-shots through device voices, keeping just their handles. The source
 * joins the AudioSystem when System() is first called and leaves it in OnDestroy or the
 * destructor. Play and PlayOneShot fill voice_ and oneShots_, Advance drops ended voices,
 * refreshes volumes and moves time_, and Stop ends and forgets them all.
 */
#include "platform/scene/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/scene/AudioSystem.h"

VEL_REGISTER_COMPONENT(vel::AudioSource);

namespace vel {

AudioSource::~AudioSource() {
    // OnDestroy sets system_ to null after unregistering, so this acts only when the source is
    // still registered.
    if (system_) system_->Unregister(*this);
}

AudioSystem* AudioSource::System() {
    if (!system_) {
        system_ = &AudioSystem::Of(engine());
        system_->Register(*this);
    }
    return system_;
}

void AudioSource::Awake() {
    System();
    // A clip set by code before the source wakes wins over clipPath.
    if (!clipPath.empty() && !clip_) clip_ = system_->LoadClip(clipPath.path, this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    if (system_) system_->Unregister(*this);
    system_ = nullptr;
}

// Only volume is capped at 1, not the scale: volume 2 counts as 1, and volume 0.5 with scale 3
// gives 1.5. A volume that is NaN or infinite is silent.
float AudioSource::EffectiveVolume(float scale) const {
    if (mute || !std::isfinite(volume)) return 0;
    return std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, scale);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warningf("Audio: {} is not active and enabled, so it cannot play", Describe());
        return;
    }
    if (!clip_) {
        Log::Warningf("Audio: {} has no clip to play", Describe());
        return;
    }
    AudioDevice& device = System()->device();
    // A restart replaces the main voice and does not stop the one-shots.
    if (voice_) device.Stop(voice_);
    voice_ = device.Play(clip_, EffectiveVolume(), loop, pitch, panStereo);
    paused_ = false;
    time_ = 0;
    // Stored per play because set_clip may replace clip_ while this voice goes on.
    playLength_ = clip_->length();
}

void AudioSource::Stop() {
    // Reads system_ directly, so stopping a source that has not joined the system does not
    // register it.
    if (system_) {
        AudioDevice& device = system_->device();
        if (voice_) device.Stop(voice_);
        for (auto& shot : oneShots_) device.Stop(shot.voice);
    }
    ForgetVoices();
}

void AudioSource::ForgetVoices() {
    voice_ = {};
    oneShots_.clear();
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (!system_ || paused_) return;
    // One flag covers the main voice and the one-shots, and the check above makes a second Pause
    // do nothing.
    paused_ = true;
    if (voice_) system_->device().SetPaused(voice_, true);
    for (auto& shot : oneShots_) system_->device().SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    if (!system_ || !paused_) return;
    paused_ = false;
    if (voice_) system_->device().SetPaused(voice_, false);
    for (auto& shot : oneShots_) system_->device().SetPaused(shot.voice, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warningf("Audio: {} is not active and enabled, so it cannot play a one-shot", Describe());
        return;
    }
    if (!clip) {
        Log::Warningf("Audio: {} was given no clip for a one-shot", Describe());
        return;
    }
    VoiceId id = System()->device().Play(std::move(clip), EffectiveVolume(volumeScale), false, pitch, panStereo);
    // The scale is kept with the voice so that later volume changes can be multiplied by it again.
    // An empty id means nothing to track.
    if (id) oneShots_.push_back({id, volumeScale});
}

bool AudioSource::isPlaying() const {
    if (paused_ || !system_) return false;
    const AudioDevice& device = system_->device();
    if (voice_ && device.IsPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return device.IsPlaying(s.voice); });
}

void AudioSource::ApplyVolume() {
    if (!system_) return;
    AudioDevice& device = system_->device();
    for (auto& shot : oneShots_) device.SetVolume(shot.voice, EffectiveVolume(shot.scale));
    if (voice_) device.SetVolume(voice_, EffectiveVolume());
}

// Uses system_ unchecked, so the source must be registered when this is called.
void AudioSource::Advance(double seconds) {
    AudioDevice& device = system_->device();
    // Ended one-shots go first, so that no volume is set on their voices.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
    for (auto& shot : oneShots_) device.SetVolume(shot.voice, EffectiveVolume(shot.scale));
    if (!voice_) return;
    if (!device.IsPlaying(voice_)) {
        voice_ = {};
        time_ = 0;
        return;
    }
    device.SetVolume(voice_, EffectiveVolume());
    if (paused_) return;
    auto state = device.State(voice_);
    // The voice took its pitch at Play, so the field may have changed since; it serves only when
    // the device has no state to give.
    float voicePitch = state ? state->pitch : pitch;
    time_ += seconds * voicePitch;
    double length = playLength_;
    // With a 10 s clip at pitch 2, 6 seconds bring time_ to 12: a looping voice wraps to 2,
    // another stays at 10.
    if (length > 0 && time_ >= length) time_ = (state && state->loop) ? std::fmod(time_, length) : length;
}

void AudioSource::Fields(FieldVisitor& f) {
    f("clip", clipPath)("volume", volume)("loop", loop)("playOnAwake", playOnAwake)("mute", mute)("pitch", pitch)(
        "panStereo", panStereo)("priority", priority);
}

}  // namespace vel
