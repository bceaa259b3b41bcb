#pragma once
// The engine's sound output: one AudioDevice (the null device headless and in tests, SDL_mixer in
// the window), advanced once a frame by real time at FramePhase::Input, so a voice that ends
// between two frames reads as ended for the whole of the next one. Also loads clips by asset path.
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"

namespace vel {

class AudioSource;

/// `Resources::Load<AudioClip>("Sounds/Win")`: Sounds/Win.wav, else the synthesis recipe
/// Sounds/Win.json. A bad file gives nothing and an error line naming it.
template <> struct AssetTraits<AudioClip> {
    static constexpr std::array<std::string_view, 2> extensions{".wav", ".json"};
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string_view assetPath);
};

class AudioSystem {
public:
    static AudioSystem& Of(Engine& engine);
    static AudioSystem& Current() { return Of(Engine::Current()); }
    ~AudioSystem();

    /// The null device until another is set.
    AudioDevice& device() { return *device_; }
    /// Replaces the device; every source's voices end.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    /// SDL_mixer for the window; where even that cannot open, the null device, with a warning.
    void OpenMixer();

    /// Resources::Load<AudioClip>, but a path that has no clip is an error line too (a source
    /// that names a clip means to play it). The line names `user` when given, once per user.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view assetPath, const Component* user = nullptr);

    /// Advances the device and every source by `seconds` of real time (the Input phase calls it).
    void Advance(double seconds);

private:
    friend class AudioSource;
    void Attach(Engine& engine);
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    Engine* engine_ = nullptr;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
};

}  // namespace vel
