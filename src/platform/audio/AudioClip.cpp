/*
 * Turns a sound file or an already parsed recipe into an immutable clip of interleaved float
 * samples. Load picks the route by extension: WAV data goes through LoadWav and ConvertPcm, JSON
 * through FromRecipe and SoundRecipe. Both routes end in the constructor, which enforces the
 * channel count and whole frames that frames() relies on.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/audio/AudioConvert.h"
#include "platform/audio/SoundRecipe.h"

namespace vel {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels) {
    // Must come before the next check, which divides by channels_. The messages read name_ because
    // the parameter has already been moved from.
    if (channels_ != 1 && channels_ != 2)
        throw AudioClipError(fmt::format("{}: {} channels, only mono or stereo clips are played", name_, channels_));
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw AudioClipError(fmt::format("{}: {} samples do not make whole stereo frames", name_, samples_.size()));
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // Lets "Door.WAV" load like "Door.wav". The lambda takes unsigned char because tolower is
    // undefined for negative char values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".wav") return LoadWav(file);
    if (ext != ".json") throw AudioClipError(fmt::format("{}: not a sound (expected .wav or .json)", file.string()));
    std::ifstream in(file);
    if (!in) throw AudioClipError(fmt::format("{}: cannot open the file", file.string()));
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {  // its text gives the line and column
        throw AudioClipError(fmt::format("{}: not valid JSON: {}", file.string(), e.what()));
    }
    return FromRecipe(json, file.string(), file.stem().string());
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &buffer, &bytes))
        throw AudioClipError(fmt::format("{}: cannot read the WAV: {}", file.string(), SDL_GetError()));
    // Owns SDL's buffer from here on, so it is freed even when ConvertPcm throws.
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(buffer, &SDL_FreeWAV);
    // Mono stays mono; a file with more than two channels is mixed down to stereo.
    int channels = wav.channels == 1 ? 1 : 2;
    auto converted = ConvertPcm({buffer, bytes}, {wav.format, wav.channels, wav.freq},
                                {AUDIO_F32SYS, channels, kSampleRate}, file.string());
    std::vector<float> samples(converted.size() / sizeof(float));
    std::memcpy(samples.data(), converted.data(), samples.size() * sizeof(float));
    // Drops a trailing partial frame, which the constructor would reject: 7 stereo floats become
    // 6.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return std::make_shared<const AudioClip>(file.stem().string(), std::move(samples), channels);
}

std::shared_ptr<const AudioClip> AudioClip::FromRecipe(const nlohmann::json& recipe, std::string_view source,
                                                       std::string defaultName) {
    SoundRecipe parsed = SoundRecipe::Parse(recipe, source);
    std::string name = parsed.name.empty() ? std::move(defaultName) : parsed.name;
    return std::make_shared<const AudioClip>(std::move(name), parsed.Synthesize(), parsed.channels);
}

std::vector<std::int16_t> AudioClip::ToInt16() const {
    std::vector<std::int16_t> out(samples_.size());
    // The constructor does not check the sample range, so clamping keeps loud values from
    // overflowing: 1.5 gives 32767. Scaling is symmetric, so -1 gives -32767, and 0.5 gives 16384.
    for (std::size_t i = 0; i < samples_.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

}  // namespace vel
