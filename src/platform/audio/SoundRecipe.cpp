/*
 * Turns a JSON sound recipe into audio samples in two separate steps. Parse reads the fields
 * through FieldReader objects, one per JSON object, and throws at the first bad one. Synthesize
 * renders each layer's repeats into a mono buffer, taking each frame through oscillator or noise,
 * filter, envelope and tremolo, then pans that buffer into the channel sums. Peak scaling and
 * clamping wait until all layers are mixed. The rendering code does no range checks of its own and
 * relies on the limits set while parsing.
 */
#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "platform/audio/AudioClip.h"

namespace vel {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
// Half the sample rate, 22050 Hz, is the highest frequency the samples can represent, so it caps
// tone frequencies.
constexpr double kNyquist = kRate / 2;
// Recipes are for short effects and loops; anything longer is almost surely a typo.
constexpr double kMaxSeconds = 60.0;

// Reads one JSON object, remembering where it is for error texts and which members were used.
class FieldReader {
public:
    // Only the path is owned. The JSON object and the source text are referenced, so both must
    // outlive the reader.
    FieldReader(const nlohmann::json& object, std::string path, std::string_view source)
        : object_(object), path_(std::move(path)), source_(source) {
        if (!object_.is_object()) Fail(path_.empty() ? "(top level)" : path_, "must be an object");
    }

    [[noreturn]] void Fail(std::string_view field, std::string_view what) const {
        throw AudioClipError(fmt::format("{}: {}: {}", source_, field, what));
    }

    std::string Path(std::string_view key) const {
        return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
    }

    // Asking for a key also marks it as known, which is what RejectUnknown relies on, so even a
    // mere presence test counts as a read.
    bool Has(std::string_view key) {
        used_.insert(std::string(key));
        return object_.contains(key);
    }

    // Does not mark the key as used and throws the JSON library's own exception if it is absent,
    // so call Has first.
    const nlohmann::json& Member(std::string_view key) const { return object_.at(std::string(key)); }

    // The range applies only to a value found in the JSON. The fallback is returned unchecked, so
    // it may lie outside the limits.
    double Number(std::string_view key, double fallback, double min, double max, bool minExclusive = false) {
        if (!Has(key)) return fallback;
        const auto& v = Member(key);
        if (!v.is_number()) Fail(Path(key), "must be a number");
        double d = v.get<double>();
        if (!std::isfinite(d) || d < min || (minExclusive && d == min) || d > max)
            Fail(Path(key), fmt::format("{} is outside {}{} .. {}", d, minExclusive ? "above " : "", min, max));
        return d;
    }

    std::optional<double> OptionalNumber(std::string_view key, double min, double max, bool minExclusive = false) {
        if (!object_.contains(key)) { used_.insert(std::string(key)); return std::nullopt; }
        return Number(key, 0, min, max, minExclusive);
    }

    std::int64_t Integer(std::string_view key, std::int64_t fallback, std::int64_t min, std::int64_t max) {
        if (!Has(key)) return fallback;
        const auto& v = Member(key);
        if (!v.is_number_integer()) Fail(Path(key), "must be a whole number");
        auto i = v.get<std::int64_t>();
        // An unsigned value beyond the signed 64-bit range would turn negative when converted, so
        // it is compared unsigned and forced just past the limit. This needs max to be below the
        // largest int64, or max + 1 would overflow.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) i = max + 1;
        if (i < min || i > max) Fail(Path(key), fmt::format("{} is outside {} .. {}", v.dump(), min, max));
        return i;
    }

    std::string String(std::string_view key, std::string fallback) {
        if (!Has(key)) return fallback;
        const auto& v = Member(key);
        if (!v.is_string()) Fail(Path(key), "must be a text");
        return v.get<std::string>();
    }

    // Matches the text exactly, including case. The list of allowed names grows as the loop passes
    // each one, so it is complete by the time the failure message needs it.
    template <class E>
    E Choice(std::string_view key, E fallback, std::initializer_list<std::pair<std::string_view, E>> names) {
        if (!Has(key)) return fallback;
        std::string text = String(key, {});
        std::string allowed;
        for (const auto& [name, value] : names) {
            if (name == text) return value;
            allowed += allowed.empty() ? fmt::format("\"{}\"", name) : fmt::format(", \"{}\"", name);
        }
        Fail(Path(key), fmt::format("\"{}\" is not one of {}", text, allowed));
    }

    /// Members that no reader asked for are typos or belong to another layer type.
    void RejectUnknown(std::string_view hint = {}) {
        // Any object may carry a "comment" member. Call this after all other reads, because a key
        // not yet asked for is reported as unknown.
        used_.insert("comment");
        for (const auto& item : object_.items())
            if (!used_.contains(item.key()))
                Fail(Path(item.key()), hint.empty() ? std::string("unknown field") : fmt::format("unknown field {}", hint));
    }

    std::string_view source() const { return source_; }

private:
    const nlohmann::json& object_;
    std::string path_;
    std::string_view source_;
    std::set<std::string, std::less<>> used_;
};

// The nested reader extends the layer's path, so errors name the full field. Fields left out keep
// the Envelope defaults, as does a missing envelope object.
Envelope ParseEnvelope(FieldReader& layer, std::string_view key) {
    Envelope e;
    if (!layer.Has(key)) return e;
    FieldReader r(layer.Member(key), layer.Path(key), layer.source());
    e.attack = r.Number("attack", e.attack, 0, kMaxSeconds);
    e.decay = r.Number("decay", e.decay, 0, kMaxSeconds);
    e.sustain = r.Number("sustain", e.sustain, 0, 1);
    e.release = r.Number("release", e.release, 0, kMaxSeconds);
    e.curve = r.Choice("curve", e.curve, {{"linear", EnvelopeCurve::Linear}, {"exponential", EnvelopeCurve::Exponential}});
    r.RejectUnknown();
    return e;
}

std::optional<Filter> ParseFilter(FieldReader& layer, std::string_view key) {
    if (!layer.Has(key)) return std::nullopt;
    FieldReader r(layer.Member(key), layer.Path(key), layer.source());
    Filter f;
    f.type = r.Choice("type", f.type,
                      {{"lowpass", FilterType::Lowpass}, {"highpass", FilterType::Highpass}, {"bandpass", FilterType::Bandpass}});
    // Checked separately because Number would quietly return its fallback of 0 for a missing key.
    if (!r.Has("frequency")) r.Fail(r.Path("frequency"), "is required");
    // Stops at 20947.5 Hz, short of half the sample rate, where sin(w) in Biquad would reach 0 and
    // the filter would degenerate.
    f.frequency = r.Number("frequency", 0, 0, kNyquist * 0.95, true);
    f.q = r.Number("q", f.q, 0.05, 50);
    r.RejectUnknown();
    return f;
}

std::optional<Tremolo> ParseTremolo(FieldReader& layer, std::string_view key) {
    if (!layer.Has(key)) return std::nullopt;
    FieldReader r(layer.Member(key), layer.Path(key), layer.source());
    Tremolo t;
    // A missing rate gives 0, which keeps the cosine in RenderRepeat at 1 and leaves the level
    // unchanged.
    t.rate = r.Number("rate", 0, 0, 1000, true);
    t.depth = r.Number("depth", 0.5, 0, 1);
    r.RejectUnknown();
    return t;
}

// The type is read first because it decides which other keys are asked for. A "wave" on a noise
// layer is never asked for, so RejectUnknown reports it.
SoundLayer ParseLayer(const nlohmann::json& json, std::string path, std::string_view source) {
    FieldReader r(json, std::move(path), source);
    SoundLayer l;
    if (!r.Has("type")) r.Fail(r.Path("type"), "is required (\"tone\" or \"noise\")");
    l.kind = r.Choice("type", l.kind, {{"tone", SoundLayer::Kind::Tone}, {"noise", SoundLayer::Kind::Noise}});
    if (l.kind == SoundLayer::Kind::Tone) {
        l.wave = r.Choice("wave", l.wave,
                          {{"sine", Waveform::Sine}, {"square", Waveform::Square}, {"triangle", Waveform::Triangle}, {"saw", Waveform::Saw}});
        if (!r.Has("frequency")) r.Fail(r.Path("frequency"), "is required for a tone");
        l.frequency = r.Number("frequency", 0, 0, kNyquist, true);
        l.endFrequency = r.OptionalNumber("endFrequency", 0, kNyquist, true);
        l.sweep = r.Choice("sweep", l.sweep, {{"exponential", SweepCurve::Exponential}, {"linear", SweepCurve::Linear}});
    } else {
        l.color = r.Choice("color", l.color, {{"white", NoiseColor::White}, {"pink", NoiseColor::Pink}, {"brown", NoiseColor::Brown}});
    }
    l.filter = ParseFilter(r, "filter");
    l.envelope = ParseEnvelope(r, "envelope");
    l.tremolo = ParseTremolo(r, "tremolo");
    l.gain = r.Number("gain", l.gain, 0, 10);
    l.start = r.Number("start", l.start, 0, kMaxSeconds);
    if (!r.Has("duration")) r.Fail(r.Path("duration"), "is required");
    l.duration = r.Number("duration", 0, 0, kMaxSeconds, true);
    l.repeat = static_cast<int>(r.Integer("repeat", l.repeat, 1, 1000));
    l.gap = r.Number("gap", l.gap, 0, kMaxSeconds);
    l.gainStep = r.Number("gainStep", l.gainStep, 0, 10);
    l.pan = r.Number("pan", l.pan, -1, 1);
    r.RejectUnknown(l.kind == SoundLayer::Kind::Tone ? "for a tone layer" : "for a noise layer");
    // Each time is limited on its own, but together they can still run long: 100 repeats of 1 s
    // end at 100 s and are refused.
    if (l.End() > kMaxSeconds)
        r.Fail(r.Path("repeat"), fmt::format("the layer would end at {:.2f} s, past {} s", l.End(), kMaxSeconds));
    return l;
}

// splitmix64: the same numbers from the same seed on every compiler and library.
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed) : state_(seed) {}
    double Next() {
        // The sum is meant to wrap; unsigned overflow is well defined.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits fit a double exactly. Zero maps to -1 and the largest value to just
        // under 1.
        return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;  // -1 .. 1
    }

private:
    std::uint64_t state_;
};

// Second-order recursive filter. Every output depends on the two previous inputs and outputs, so
// samples must be fed in order and each separate sound needs its own instance.
class Biquad {
public:
    // Expects a frequency above 0 and below half the sample rate, and a positive q. Then alpha is
    // positive and a0 exceeds 1, so the divisions are sound.
    explicit Biquad(const Filter& f) {
        double w = 2 * std::numbers::pi * f.frequency / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * f.q);
        double a0 = 1 + alpha;
        switch (f.type) {
            case FilterType::Lowpass: b0_ = (1 - c) / 2; b1_ = 1 - c; b2_ = (1 - c) / 2; break;
            case FilterType::Highpass: b0_ = (1 + c) / 2; b1_ = -(1 + c); b2_ = (1 + c) / 2; break;
            case FilterType::Bandpass: b0_ = alpha; b1_ = 0; b2_ = -alpha; break;
        }
        b0_ /= a0; b1_ /= a0; b2_ /= a0;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }
    double Step(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older values are moved along before the newer ones overwrite them.
        x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double Ramp(double x, EnvelopeCurve curve) {  // 1 at x = 0 down to 0 at x = 1
    x = std::clamp(x, 0.0, 1.0);
    return curve == EnvelopeCurve::Linear ? 1 - x : (1 - x) * (1 - x) * (1 - x);
}

double EnvelopeBeforeRelease(const Envelope& e, double t) {
    // A zero attack or decay fails its comparison, so neither division can be by zero.
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) return e.sustain + (1 - e.sustain) * Ramp(t / e.decay, e.curve);
    return e.sustain;
}

// The release fades from whatever level was reached when it starts, even in mid-attack, so the
// level does not jump. With duration 0.1, attack 0.2 and release 0.05 it starts at 0.05 from level
// 0.25 and falls to 0 at 0.1.
double EnvelopeAt(const Envelope& e, double t, double duration) {
    double releaseStart = std::max(0.0, duration - e.release);
    if (e.release <= 0 || t < releaseStart) return EnvelopeBeforeRelease(e, t);
    return EnvelopeBeforeRelease(e, releaseStart) * Ramp((t - releaseStart) / e.release, e.curve);
}

// Phase counts cycles and must lie in 0..1, with 1 excluded. Triangle and saw start at -1, sine at
// 0.
double Wave(Waveform w, double phase) {
    switch (w) {
        case Waveform::Sine: return std::sin(2 * std::numbers::pi * phase);
        case Waveform::Square: return phase < 0.5 ? 1.0 : -1.0;
        case Waveform::Triangle: return 1 - 4 * std::abs(phase - 0.5);
        case Waveform::Saw: return 2 * phase - 1;
    }
    return 0;
}

// Progress runs from 0 to 1 over one repeat. Halfway from 200 to 800 Hz, the linear sweep is at
// 500 and the exponential one at 400. The latter needs both frequencies above 0.
double FrequencyAt(const SoundLayer& l, double progress) {
    if (!l.endFrequency) return l.frequency;
    if (l.sweep == SweepCurve::Linear) return l.frequency + (*l.endFrequency - l.frequency) * progress;
    return l.frequency * std::pow(*l.endFrequency / l.frequency, progress);
}

// Paul Kellet's economy pink filter over white noise; brown is leaky integrated white noise.
class ColoredNoise {
public:
    ColoredNoise(NoiseColor color, NoiseSource& white) : color_(color), white_(white) {}
    double Next() {
        double w = white_.Next();
        switch (color_) {
            case NoiseColor::White: return w;
            case NoiseColor::Pink:
                p0_ = 0.99765 * p0_ + w * 0.0990460;
                p1_ = 0.96300 * p1_ + w * 0.2965164;
                p2_ = 0.57000 * p2_ + w * 1.0526913;
                return (p0_ + p1_ + p2_ + w * 0.1848) * 0.25;
            case NoiseColor::Brown:
                // Dividing by 1.02 is the leak that stops the sum drifting away: with input within
                // -1..1 it stays within -1..1 too.
                brown_ = (brown_ + 0.02 * w) / 1.02;
                return brown_ * 3.5;
        }
        return w;
    }

private:
    NoiseColor color_;
    NoiseSource& white_;
    double p0_ = 0, p1_ = 0, p2_ = 0, brown_ = 0;
};

std::size_t ToFrames(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }

// Adds one repeat to the buffer, so overlapping sounds mix. Phase, filter and noise colouring
// start afresh each time, but the white noise source carries on, so repeats of a noise layer
// differ.
void RenderRepeat(const SoundLayer& l, double gain, NoiseSource& noise, std::vector<double>& out, std::size_t first) {
    std::size_t count = ToFrames(l.duration);
    std::optional<Biquad> filter;
    if (l.filter) filter.emplace(*l.filter);
    ColoredNoise colored(l.color, noise);
    double phase = 0;
    // The second test cuts off whatever runs past the recipe's length, and skips a repeat that
    // starts beyond it.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double x;
        if (l.kind == SoundLayer::Kind::Tone) {
            x = Wave(l.wave, phase);
            // Phase is accumulated step by step, so a changing frequency bends the wave without
            // clicks. At 440 Hz each frame adds about 0.00998 of a cycle.
            phase += FrequencyAt(l, t / l.duration) / kRate;
            phase -= std::floor(phase);
        } else {
            x = colored.Next();
        }
        if (filter) x = filter->Step(x);
        // Applied after the filter, so the filter's ringing is faded too.
        double level = EnvelopeAt(l.envelope, t, l.duration);
        // Starts at full level and dips to 1 - depth half a cycle later: rate 5 and depth 0.5 give
        // half level at 0.1 s.
        if (l.tremolo) level *= 1 - l.tremolo->depth * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * l.tremolo->rate * t));
        out[first + i] += x * level * gain;
    }
}

}  // namespace

// An explicit duration wins over the layers: a shorter one cuts them off, a longer one pads with
// silence.
double SoundRecipe::Length() const {
    if (duration) return *duration;
    double end = 0;
    for (const auto& l : layers) end = std::max(end, l.End());
    return end;
}

SoundRecipe SoundRecipe::Parse(const nlohmann::json& json, std::string_view source) {
    FieldReader r(json, "", source);
    SoundRecipe recipe;
    recipe.name = r.String("name", "");
    recipe.channels = static_cast<int>(r.Integer("channels", recipe.channels, 1, 2));
    recipe.seed = static_cast<std::uint32_t>(r.Integer("seed", recipe.seed, 0, std::numeric_limits<std::uint32_t>::max()));
    recipe.gain = r.Number("gain", recipe.gain, 0, 10);
    recipe.normalize = r.OptionalNumber("normalize", 0, 1, true);
    recipe.duration = r.OptionalNumber("duration", 0, kMaxSeconds, true);
    // The order matters: Member may only be called once Has has confirmed the key.
    if (!r.Has("layers") || !r.Member("layers").is_array() || r.Member("layers").empty())
        r.Fail("layers", "must be a list of at least one layer");
    const auto& layers = r.Member("layers");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        recipe.layers.push_back(ParseLayer(layers[i], fmt::format("layers[{}]", i), source));
        // Mono output would ignore the pan, so a non-zero one is refused.
        if (recipe.channels == 1 && recipe.layers.back().pan != 0)
            r.Fail(fmt::format("layers[{}].pan", i), "needs \"channels\": 2");
    }
    r.RejectUnknown();
    return recipe;
}

std::vector<float> SoundRecipe::Synthesize() const {
    std::size_t frames = ToFrames(Length());
    std::vector<double> left(frames, 0.0), right(channels == 2 ? frames : 0, 0.0);
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const SoundLayer& l = layers[index];
        // Each layer draws from its own stream, so editing one layer leaves the others' noise alone.
        NoiseSource noise((static_cast<std::uint64_t>(seed) << 32) ^ (index * 0x100000001B3ull));
        std::vector<double> mono(frames, 0.0);
        double gain = l.gain;
        // The gain is multiplied after each repeat: gain 1 with gainStep 0.5 gives 1, 0.5, 0.25.
        for (int r = 0; r < l.repeat; ++r, gain *= l.gainStep)
            RenderRepeat(l, gain, noise, mono, ToFrames(l.start + r * (l.duration + l.gap)));
        // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1, and the centre
        // leaves both at 1.
        double toLeft = channels == 2 ? std::min(1.0, 1 - l.pan) : 1.0, toRight = std::min(1.0, 1 + l.pan);
        for (std::size_t i = 0; i < frames; ++i) {
            left[i] += mono[i] * toLeft;
            if (channels == 2) right[i] += mono[i] * toRight;
        }
    }
    // One peak is taken over both channels, so scaling keeps the stereo balance.
    double peak = 0;
    for (double v : left) peak = std::max(peak, std::abs(v));
    for (double v : right) peak = std::max(peak, std::abs(v));
    // The recipe's gain comes on top of normalising: normalize 0.8, peak 2 and gain 1.5 give 0.6,
    // so peaks reach 1.2 and are clamped below. The peak test avoids dividing by zero for a silent
    // mix.
    double scale = gain * (normalize && peak > 0 ? *normalize / peak : 1.0);
    std::vector<float> out(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(std::clamp((c == 0 ? left[i] : right[i]) * scale, -1.0, 1.0));
    return out;
}

}  // namespace vel
