/*
 * Checks that WAV files of several rates load as float samples at one rate, that bad files and
 * shapes are refused, and that resampling for pitch changes a sound's length but not its level.
 * The loading tests write their own files into a TempDir, hand them to AudioClip::Load and compare
 * the outcome with what was written. Each WAV repeats one constant frame, so the expected samples
 * are known without modelling the resampler.
 */
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioConvert.h"

using namespace vel;

namespace {

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable string and not a
        // literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-audio-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes the low byte first, as WAV requires: 0x1234 in two bytes goes out as 34 12.
void Put(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV whose every frame holds `frame` (one value per channel).
void WriteWav(const std::filesystem::path& file, int rate, const std::vector<std::int16_t>& frame, int frames) {
    std::ofstream out(file, std::ios::binary);
    auto channels = static_cast<std::uint32_t>(frame.size());
    std::uint32_t data = channels * 2 * static_cast<std::uint32_t>(frames);
    out << "RIFF";
    // The RIFF size excludes its own first 8 bytes: a 44-byte header less 8 is 36, plus the
    // samples.
    Put(out, 36 + data, 4);
    out << "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, channels, 2);
    Put(out, static_cast<std::uint32_t>(rate), 4);
    Put(out, static_cast<std::uint32_t>(rate) * channels * 2, 4);
    Put(out, channels * 2, 2);
    Put(out, 16, 2);
    out << "data";
    Put(out, data, 4);
    for (int i = 0; i < frames; ++i)
        for (auto v : frame) Put(out, static_cast<std::uint16_t>(v), 2);
}

}  // namespace

TEST(AudioClip, LoadsWavAtAnyRateAs44100Float) {
    TempDir dir;
    struct Case {
        int rate;
        std::vector<std::int16_t> frame;
    };
    const Case cases[] = {{44100, {16384}}, {22050, {16384, -8192}}, {48000, {-16384, 8192}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        auto file = dir.path() / "Knock.wav";
        WriteWav(file, c.rate, c.frame, c.rate / 10);
        auto clip = AudioClip::Load(file);
        EXPECT_EQ(clip->name(), "Knock");
        ASSERT_EQ(clip->channels(), static_cast<int>(c.frame.size()));
        EXPECT_NEAR(clip->length(), 0.1, 0.002);
        // Halving before multiplying lands on the first channel of a frame: 4410 stereo frames
        // give 2205 * 2 = 4410. The middle also keeps clear of the resampler's edges.
        std::size_t middle = clip->frames() / 2 * static_cast<std::size_t>(clip->channels());
        for (std::size_t ch = 0; ch < c.frame.size(); ++ch)
            EXPECT_NEAR(clip->samples()[middle + ch], c.frame[ch] / 32768.0f, 3e-3f) << "SDL's resampler ripples a little";
        auto ints = clip->ToInt16();
        // The same slack as above in integer steps: 3e-3 * 32768 is about 98.
        EXPECT_NEAR(ints[middle], c.frame[0], 100);
    }
}

TEST(AudioClip, UnreadableFilesNameTheFile) {
    TempDir dir;
    // Each temporary stream closes at the end of its statement, so the text is on disk before Load
    // reads it. Missing.json is deliberately not written.
    std::ofstream(dir.path() / "Broken.wav") << "RIFF, but not really";
    std::ofstream(dir.path() / "Broken.json") << "{\"layers\": [";
    std::ofstream(dir.path() / "Song.mp3") << "ID3";
    const std::string files[] = {"Broken.wav", "Broken.json", "Song.mp3", "Missing.json"};
    for (const auto& name : files) {
        SCOPED_TRACE(name);
        auto file = dir.path() / name;
        try {
            AudioClip::Load(file);
            ADD_FAILURE() << "loaded";
        } catch (const AudioClipError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string() + ": "), std::string::npos) << e.what();
        }
    }
}

TEST(AudioClip, RefusesOddShapes) {
    // Nine samples divide evenly by three, so the channel count itself must be refused; five
    // samples in two channels leave half a frame.
    EXPECT_THROW(AudioClip("Three", std::vector<float>(9), 3), AudioClipError);
    EXPECT_THROW(AudioClip("Half", std::vector<float>(5), 2), AudioClipError);
    AudioClip empty("Empty", {}, 1);
    EXPECT_EQ(empty.length(), 0.0);
}

TEST(AudioConvert, PitchResamplingChangesLengthNotLevel) {
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 1000.0f;
    struct Case {
        double pitch;
        std::size_t frames;
    };
    // Length is frames / pitch, rounded: 1000 / 1.5 gives 667. Output frame 100 reads source
    // position 100 * pitch, so at 1.5 the ramp gives 0.15.
    for (auto c : {Case{1, 1000}, Case{2, 500}, Case{0.5, 2000}, Case{1.5, 667}}) {
        SCOPED_TRACE(c.pitch);
        auto out = ResampleForPitch(ramp, 1, c.pitch);
        ASSERT_EQ(out.size(), c.frames);
        EXPECT_NEAR(out[100], static_cast<float>(100 * c.pitch) / 1000.0f, 1e-5f);
    }
    // Four frames become eight. Opposite constants per channel expose any mixing of left and
    // right, and the last frame, at source position 3.5, must hold its level and not fade towards
    // zero.
    std::vector<float> stereo = {0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f};
    auto out = ResampleForPitch(stereo, 2, 0.5);
    ASSERT_EQ(out.size(), 16u);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], i % 2 ? -0.5f : 0.5f);
}
