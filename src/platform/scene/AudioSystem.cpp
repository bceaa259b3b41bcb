#include "platform/scene/AudioSystem.h"

#include <algorithm>

#include "platform/audio/MixerDevice.h"
#include "platform/audio/NullDevice.h"
#include "platform/core/Log.h"
#include "platform/scene/AudioSource.h"

namespace vel {
namespace {

// Asset paths name files under a root: nothing absolute and no way out of it.
bool IsAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClipAssetTraits::Load(const std::filesystem::path& file, std::string_view) {
    return AudioClip::Load(file);
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    AudioSystem& system = engine.Static<AudioSystem>();
    if (!system.engine_) system.Attach(engine);
    return system;
}

void AudioSystem::Attach(Engine& engine) {
    engine_ = &engine;
    device_ = std::make_unique<NullDevice>();
    engine.AddPhaseHook(FramePhase::Input, [this] { Advance(engine_->time().unscaledDeltaTime); });
}

AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    for (AudioSource* s : sources_) s->ForgetVoices();
    device_ = device ? std::move(device) : std::make_unique<NullDevice>();
}

void AudioSystem::OpenMixer() {
    try {
        SetDevice(MixerDevice::Open());
    } catch (const AudioDeviceError& e) {
        Log::Warningf("{}; sounds play silently on the null device", e.what());
        SetDevice(std::make_unique<NullDevice>());
    }
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view assetPath) {
    if (auto it = clips_.find(assetPath); it != clips_.end()) return it->second;
    if (!IsAssetPath(assetPath)) {
        Log::Errorf("Audio: '{}' is not an asset path (relative, without '..')", assetPath);
        return nullptr;
    }
    std::vector<std::filesystem::path> roots =
        engine_ ? engine_->assetRoots() : std::vector<std::filesystem::path>{};
    for (const auto& root : roots) {
        for (std::string_view ext : AudioClipAssetTraits::extensions) {
            std::filesystem::path file = root / (std::string(assetPath) + std::string(ext));
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            try {
                auto clip = AudioClipAssetTraits::Load(file, assetPath);
                clips_.emplace(std::string(assetPath), clip);
                return clip;
            } catch (const AudioClipError& e) {
                Log::Errorf("Audio: cannot load the clip {}: {}", assetPath, e.what());
                return nullptr;
            }
        }
    }
    Log::Errorf("Audio: no clip {} (.wav or .json) under the asset roots", assetPath);
    return nullptr;
}

void AudioSystem::Advance(double seconds) {
    device_->Advance(seconds);
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->Advance(seconds);
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) { std::erase(sources_, &source); }

}  // namespace vel
