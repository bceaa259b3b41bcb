#pragma once
// A sound in memory: 44100 Hz float PCM, mono or stereo, loaded from WAV or synthesised from a recipe.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vel {

/// A clip that could not be loaded; the text names the file and, for recipes, the field.
class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    /// `samples` are interleaved frames in -1..1; `channels` is 1 or 2.
    AudioClip(std::string name, std::vector<float> samples, int channels);

    /// By extension: `.wav` is decoded, `.json` is a synthesis recipe. The name is the file stem
    /// unless the recipe gives one. Throws AudioClipError.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& file);
    /// Any WAV SDL reads (8/16/32-bit, float, any rate), converted to 44100 Hz float, stereo kept.
    static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& file);
    /// `source` names the recipe in errors (usually its file).
    static std::shared_ptr<const AudioClip> FromRecipe(const nlohmann::json& recipe, std::string_view source,
                                                       std::string defaultName);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    /// Seconds at 44100 Hz.
    double length() const { return static_cast<double>(frames()) / kSampleRate; }
    /// Interleaved, `frames() * channels()` values.
    std::span<const float> samples() const { return samples_; }
    /// The same sound as signed 16-bit PCM, for back ends that want integers.
    std::vector<std::int16_t> ToInt16() const;

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
};

}  // namespace vel
