/*
 * Plays clips for AudioSource on a per-engine null device and caches loaded clips by path. The
 * device comes from the engine's statics, and its constructor hooks it into the Update phase, so
 * voices progress without further calls from the sources.
 */
#include "screens/SoundSourceSeam.h"

#include <array>
#include <map>
#include <string>

#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace vel {
namespace {
struct SeamDevice {
    NullAudioDevice device;
    SeamDevice() {
        Engine& e = Engine::Current();
        // The hook captures `this`, so the device must stay at this address for as long as the
        // hook can run.
        e.AddPhaseHook(FramePhase::Update, [this, &e] { device.Advance(e.time().unscaledDeltaTime); });
    }
};
}  // namespace

NullAudioDevice& AudioSource::Device() { return Engine::Current().Static<SeamDevice>().device; }

void AudioSource::Play() {
    // Ends the previous voice first; overwriting voice_ would lose the handle needed to stop it.
    Stop();
    voice_ = Device().Play(clip, mute ? 0.0f : volume, loop, pitch, panStereo);
}
void AudioSource::Stop() {
    if (voice_) Device().Stop(voice_);
    voice_ = {};
}
bool AudioSource::isPlaying() const { return voice_ && Device().IsPlaying(voice_); }
void AudioSource::set_volume(float v) {
    volume = v;
    if (voice_) Device().SetVolume(voice_, mute ? 0.0f : v);
}

namespace {
struct SeamClips {
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
};
}  // namespace

std::shared_ptr<const AudioClip> LoadClipSeam(std::string_view path) {
    auto& cache = Engine::Current().Static<SeamClips>().clips;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    constexpr std::array<std::string_view, 2> ext{".wav", ".json"};
    auto file = Resources::FindFile(path, ext);
    // Failed loads are not cached, so a later request tries the file again.
    if (!file) return nullptr;
    try {
        auto clip = AudioClip::Load(*file);
        cache.emplace(std::string(path), clip);
        return clip;
    } catch (const AudioClipError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace vel
