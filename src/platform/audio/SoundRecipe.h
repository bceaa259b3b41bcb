#pragma once
// A sound described as data: layers of tones and noise with envelopes, synthesised at load.
// The file format is described in assets/README.md ("Sound recipes").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vel {

enum class Waveform { Sine, Square, Triangle, Saw };
enum class NoiseColor { White, Pink, Brown };
enum class FilterType { Lowpass, Highpass, Bandpass };
enum class EnvelopeCurve { Linear, Exponential };
enum class SweepCurve { Exponential, Linear };

/// Seconds and levels 0..1. Attack rises to 1, decay falls to `sustain`, release falls to 0 at
/// the end of the segment.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.01;
    EnvelopeCurve curve = EnvelopeCurve::Linear;
};

struct Filter {
    FilterType type = FilterType::Lowpass;
    double frequency = 1000.0;  ///< Hz: cut-off, or centre for a band-pass
    double q = 0.7071;
};

struct Tremolo {
    double rate = 0.0;   ///< Hz
    double depth = 0.0;  ///< 0..1: how far the level dips
};

struct SoundLayer {
    enum class Kind { Tone, Noise } kind = Kind::Tone;
    Waveform wave = Waveform::Sine;
    double frequency = 440.0;                  ///< Hz at the start of each repeat
    std::optional<double> endFrequency;        ///< Hz at its end: a pitch sweep
    SweepCurve sweep = SweepCurve::Exponential;
    NoiseColor color = NoiseColor::White;
    std::optional<Filter> filter;
    Envelope envelope;
    std::optional<Tremolo> tremolo;
    double gain = 1.0;
    double start = 0.0;     ///< seconds from the start of the clip
    double duration = 0.1;  ///< seconds of one repeat
    int repeat = 1;         ///< how many times it sounds
    double gap = 0.0;       ///< seconds of silence between repeats
    double gainStep = 1.0;  ///< each repeat's gain is the previous one's times this
    double pan = 0.0;       ///< -1 left .. 1 right; only for stereo recipes

    /// Seconds from the clip start to the end of the last repeat.
    double End() const { return start + repeat * duration + (repeat - 1) * gap; }
};

struct SoundRecipe {
    std::string name;  ///< empty: the loader's default (the file stem)
    int channels = 1;
    std::uint32_t seed = 1;
    double gain = 1.0;
    std::optional<double> normalize;  ///< peak level to scale to, 0..1
    std::optional<double> duration;   ///< seconds; default: the end of the last layer
    std::vector<SoundLayer> layers;

    double Length() const;

    /// Throws AudioClipError naming `source` and the field ("layers[1].envelope.attack").
    static SoundRecipe Parse(const nlohmann::json& json, std::string_view source);
    /// Interleaved 44100 Hz samples in -1..1; the same recipe always gives the same samples.
    std::vector<float> Synthesize() const;
};

}  // namespace vel
