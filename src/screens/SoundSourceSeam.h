#pragma once
// Temporary voice component until the engine's audio sources are in: a null device per engine,
// advanced on real time once per frame.
#include <memory>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Component.h"

namespace vel {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    float volume = 1;
    bool mute = false;
    int priority = 128;
    float pitch = 1;
    float panStereo = 0;
    float spatialBlend = 0;

    void Play();
    void Stop();
    bool isPlaying() const;
    void set_volume(float v);
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

    static NullAudioDevice& Device();

private:
    VoiceId voice_;
};

std::shared_ptr<const AudioClip> LoadClipSeam(std::string_view path);

}  // namespace vel
