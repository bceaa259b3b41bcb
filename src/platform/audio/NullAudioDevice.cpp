/*
 * Keeps a table of voices and ages them by the seconds handed to Advance, with no sound output.
 * Play adds an entry, and Stop or the clip running out removes it, so a voice counts as playing
 * exactly while its entry exists. Setters given an ended or unknown id do nothing, and State then
 * returns nullopt.
 */
#include "platform/audio/NullAudioDevice.h"

#include <cmath>
#include <iterator>

#include "platform/audio/VoiceRules.h"

namespace vel {
namespace {
// Half a sample: a voice that has this little left is over, whatever rounding the clock added.
constexpr double kEndTolerance = 0.5 / AudioClip::kSampleRate;
}  // namespace

VoiceId NullAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, float pitch, float pan) {
    if (!CanPlay(clip.get(), pitch)) return {};
    VoiceId id{nextId_++};
    // Read before the clip is moved into the voice below. At pitch 2 a 3 s clip lasts 1.5 s.
    double length = clip->length() / pitch;
    // An empty clip has nothing to play, looping or not.
    if (length <= 0) return id;
    voices_[id] = Voice{std::move(clip), VoiceState{ClampVolume(volume), ClampPan(pan), pitch, loop, false}, length, 0};
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) { voices_.erase(voice); }

bool NullAudioDevice::IsPlaying(VoiceId voice) const { return voices_.contains(voice); }

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.state.volume = ClampVolume(volume);
}

void NullAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.state.paused = paused;
}

std::optional<VoiceState> NullAudioDevice::State(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return std::nullopt;
    return it->second.state;
}

void NullAudioDevice::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.state.paused) v.played += seconds;
        if (v.state.loop) {
            // The tolerance is added before the wrap and taken off after it, so a position just
            // short of the end lands near 0, possibly slightly below; the next line lifts that to
            // 0.
            if (v.played + kEndTolerance >= v.length) v.played = std::fmod(v.played + kEndTolerance, v.length) - kEndTolerance;
            v.played = std::max(v.played, 0.0);
        } else if (v.played + kEndTolerance >= v.length) {
            it = voices_.erase(it);
            continue;
        }
        ++it;
    }
}

double NullAudioDevice::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.played;
}

}  // namespace vel
