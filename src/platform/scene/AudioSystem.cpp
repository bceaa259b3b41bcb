#include "platform/scene/AudioSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/assets/AssetErrors.h"
#include "platform/audio/MixerDevice.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/scene/AudioSource.h"

namespace vel {

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::Load(const std::filesystem::path& file, std::string_view assetPath) {
    try {
        // Clips are immutable once made; the cache hands them out as the asset type.
        return std::const_pointer_cast<AudioClip>(AudioClip::Load(file));
    } catch (const AudioClipError& e) {
        Log::Errorf("clip '{}': {}", assetPath, e.what());
        return nullptr;
    }
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    AudioSystem& system = engine.Static<AudioSystem>();
    if (!system.engine_) system.Attach(engine);
    return system;
}

void AudioSystem::Attach(Engine& engine) {
    engine_ = &engine;
    device_ = std::make_unique<NullAudioDevice>();
    engine.AddPhaseHook(FramePhase::Input, [this] { Advance(engine_->time().unscaledDeltaTime); });
}

AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    for (AudioSource* s : sources_) s->ForgetVoices();
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void AudioSystem::OpenMixer() {
    try {
        SetDevice(MixerDevice::Open());
    } catch (const AudioDeviceError& e) {
        Log::Warningf("{}; sounds play silently on the null device", e.what());
        SetDevice(std::make_unique<NullAudioDevice>());
    }
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view assetPath, const Component* user) {
    std::string error;
    if (auto clip = Resources::Load<AudioClip>(assetPath, error)) return clip;
    if (error.empty()) error = fmt::format("no clip '{}' (.wav or .json) under the asset roots", assetPath);
    AssetErrors::Report(user ? fmt::format("{}: field 'clip': {}", user->Describe(), error) : "Audio: " + error);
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
