#pragma once
// Headless voices: nothing is heard, but each voice lasts as long as its clip would, measured in
// the time given to Advance, so "is playing" ends on the manual clock exactly as in the window.
#include <map>

#include "platform/audio/AudioDevice.h"

namespace vel {

class NullAudioDevice final : public AudioDevice {
public:
    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1, bool loop = false, float pitch = 1,
                 float pan = 0) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPaused(VoiceId voice, bool paused) override;
    std::optional<VoiceState> State(VoiceId voice) const override;
    /// Paused voices do not advance; a voice ends once its played time reaches the clip's
    /// length divided by its pitch (within half a sample, so 1/60 s steps land exactly).
    void Advance(double seconds) override;

    /// Seconds the voice has played (wrapping for a loop); 0 once it has ended.
    double Position(VoiceId voice) const;
    std::size_t VoiceCount() const { return voices_.size(); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceState state;
        double length = 0;  ///< seconds at its pitch
        double played = 0;
    };
    std::map<VoiceId, Voice> voices_;
    std::uint64_t nextId_ = 1;
};

}  // namespace vel
