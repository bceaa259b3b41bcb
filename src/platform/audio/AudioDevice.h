#pragma once
// Voices that play clips: SDL_mixer in the window (MixerDevice), simulated headless (NullAudioDevice).
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/audio/AudioClip.h"

namespace vel {

/// No sound output could be opened at all.
class AudioDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// One playing of one clip. Ids are never reused by a device, so an old id reads as "not playing"
/// even when its channel plays something else now.
struct VoiceId {
    std::uint64_t value = 0;  ///< 0: no voice
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const VoiceId&) const = default;
};

/// What a live voice was last told.
struct VoiceState {
    float volume = 1;
    float pan = 0;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Starts `clip` from its beginning. Volume 0..1, pan -1 (left) .. 1 (right), pitch above 0
    /// (2 = an octave up and twice as fast). A missing clip or a pitch that is not above 0 is
    /// logged as an error and gives no voice. The device keeps the clip alive while it plays.
    virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1, bool loop = false, float pitch = 1,
                         float pan = 0) = 0;
    /// Ends the voice now; unknown or finished voices are ignored.
    virtual void Stop(VoiceId voice) = 0;
    /// True from Play until the clip ends (never for a loop) or Stop; a paused voice still plays.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Volume 0..1 (clamped), from now on.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    /// The voice's settings while it plays; nothing once it has ended.
    virtual std::optional<VoiceState> State(VoiceId voice) const = 0;
    /// Called once per frame with the frame's real duration: the null device plays by this time,
    /// the mixer (which plays in real time) reclaims finished voices.
    virtual void Advance(double seconds) = 0;
};

}  // namespace vel
