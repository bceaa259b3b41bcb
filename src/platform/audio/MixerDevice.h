#pragma once
// Voices on SDL_mixer: one mixer channel per playing voice, more channels opened as needed.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioConvert.h"
#include "platform/audio/AudioDevice.h"

namespace vel {

class MixerDevice final : public AudioDevice {
public:
    /// Opens SDL audio at 44100 Hz stereo. Where no sound output can be opened (no sound card,
    /// a wrong SDL_AUDIODRIVER) it says so in a warning and opens the dummy driver, which plays
    /// silently in real time. Only one mixer device may be open at a time. Throws AudioDeviceError.
    static std::unique_ptr<MixerDevice> Open();
    ~MixerDevice() override;
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume = 1, bool loop = false, float pitch = 1,
                 float pan = 0) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPaused(VoiceId voice, bool paused) override;
    std::optional<VoiceState> State(VoiceId voice) const override;
    /// Releases finished voices and the converted samples of clips nobody holds any more.
    void Advance(double seconds) override;

    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string DriverName() const;
    std::size_t ChannelCount() const { return channelVoice_.size(); }

private:
    struct Chunk;
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<Chunk> chunk;
        int channel = -1;
        VoiceState state;
    };
    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        std::shared_ptr<Chunk> chunk;
    };

    explicit MixerDevice(PcmFormat device);
    std::shared_ptr<Chunk> ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    std::shared_ptr<Chunk> MakeChunk(const AudioClip& clip, float pitch) const;
    int FreeChannel();
    bool ChannelPlays(const Voice& v, VoiceId id) const;
    void Release(int channel);

    PcmFormat device_;
    std::map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelVoice_;  ///< which voice each mixer channel plays
    std::map<const AudioClip*, CachedChunk> cache_;
    std::uint64_t nextId_ = 1;
};

}  // namespace vel
