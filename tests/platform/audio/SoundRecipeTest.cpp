#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundRecipe.h"
#include "AudioTestSupport.h"

using namespace vel;
using vel::test::CountBursts;
using vel::test::PeakBetween;
using vel::test::ZeroCrossings;
using nlohmann::json;

namespace {

// The path given here is what error messages start with, and "Test" is the clip's name unless the
// recipe has a name of its own. The text must be valid JSON, because a parse error is thrown by
// the JSON library before the recipe code runs.
std::shared_ptr<const AudioClip> Synth(const std::string& text) {
    return AudioClip::FromRecipe(json::parse(text), "Sounds/Test.json", "Test");
}

}  // namespace

TEST(SoundRecipe, EachKindOfLayerSoundsForItsLengthAndFadesOut) {
    struct Case {
        const char* what;
        const char* recipe;
        double length;
    };
    // Expected lengths follow from the layer fields. A start of 0.1 plus 0.1 of sound gives 0.2;
    // three repeats of 0.05 with two gaps of 0.05 give 0.25; a top-level duration of 0.5 holds the
    // clip open after a 0.1 s layer has ended.
    const Case cases[] = {
        {"sine tone", R"({"layers":[{"type":"tone","frequency":440,"duration":0.2}]})", 0.2},
        {"square sweep", R"({"layers":[{"type":"tone","wave":"square","frequency":300,"endFrequency":100,"duration":0.3}]})", 0.3},
        {"triangle, late start", R"({"layers":[{"type":"tone","wave":"triangle","frequency":660,"start":0.1,"duration":0.1}]})", 0.2},
        {"saw, linear sweep", R"({"layers":[{"type":"tone","wave":"saw","frequency":100,"endFrequency":900,"sweep":"linear","duration":0.25}]})", 0.25},
        {"pink noise", R"({"layers":[{"type":"noise","color":"pink","duration":0.15}]})", 0.15},
        {"brown noise, low-passed", R"({"layers":[{"type":"noise","color":"brown","filter":{"frequency":500},"duration":0.15}]})", 0.15},
        {"white noise, band-passed, repeated",
         R"({"layers":[{"type":"noise","filter":{"type":"bandpass","frequency":2000,"q":2},"duration":0.05,"repeat":3,"gap":0.05}]})", 0.25},
        {"held length", R"({"duration":0.5,"layers":[{"type":"tone","frequency":440,"duration":0.1}]})", 0.5},
        {"percussive, exponential",
         R"({"layers":[{"type":"tone","frequency":200,"duration":0.2,"envelope":{"attack":0,"decay":0.2,"sustain":0,"release":0,"curve":"exponential"}}]})", 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = Synth(c.recipe);
        EXPECT_EQ(clip->name(), "Test");
        EXPECT_EQ(clip->channels(), 1);
        // The length may be off by one sample, which leaves room for rounding seconds to whole
        // frames.
        EXPECT_NEAR(clip->length(), c.length, 1.0 / AudioClip::kSampleRate);
        EXPECT_GT(PeakBetween(*clip, 0, clip->length()), 0.05f);
        // 0.1 ms is only the last four or five samples, where a sound cut off at full level would
        // still be loud.
        EXPECT_LT(PeakBetween(*clip, clip->length() - 0.0001, clip->length()), 0.015f) << "no click at the end";
    }
}

// The release lies inside the 0.4 s duration: the attack peaks at 0.05, the decay reaches 0.25 at
// 0.15, and the release runs from 0.3 to 0.4. Half way, at 0.35, the level is therefore 0.125. A
// 1000 Hz tone completes a cycle every millisecond, so even the shortest window here holds a crest
// and its peak can be read as the envelope's level.
TEST(SoundRecipe, EnvelopeShapesTheLevel) {
    auto clip = Synth(R"({"layers":[{"type":"tone","frequency":1000,"duration":0.4,
        "envelope":{"attack":0.05,"decay":0.1,"sustain":0.25,"release":0.1}}]})");
    EXPECT_LT(PeakBetween(*clip, 0, 0.005), 0.15f) << "still rising";
    EXPECT_NEAR(PeakBetween(*clip, 0.045, 0.055), 1.0f, 0.02f) << "top of the attack";
    EXPECT_NEAR(PeakBetween(*clip, 0.2, 0.25), 0.25f, 0.02f) << "sustain level";
    EXPECT_NEAR(PeakBetween(*clip, 0.345, 0.355), 0.125f, 0.02f) << "half way through the release";
    EXPECT_LT(PeakBetween(*clip, 0.399, 0.4), 0.005f);
}

TEST(SoundRecipe, RepeatsAreSeparateBurstsWithTheirGainStep) {
    auto clip = Synth(R"({"layers":[{"type":"tone","frequency":800,"duration":0.04,"repeat":4,"gap":0.06,"gainStep":0.5}]})");
    // Gaps fall only between repeats, so four bursts have three gaps and the clip is 0.34 s long.
    EXPECT_NEAR(clip->length(), 4 * 0.04 + 3 * 0.06, 1e-4);
    // The gain halves each time, so the fourth burst is at 0.125 of the first, still above
    // CountBursts' default threshold of 0.05. The 60 ms gaps also exceed the 30 ms it needs to
    // part two bursts.
    EXPECT_EQ(CountBursts(*clip), 4);
    EXPECT_LT(PeakBetween(*clip, 0.045, 0.095), 0.001f) << "silent gap";
    // The second burst starts at 0.04 + 0.06 = 0.1 s. Dividing the two peaks tests the step
    // itself, whatever the overall level.
    EXPECT_NEAR(PeakBetween(*clip, 0.1, 0.14) / PeakBetween(*clip, 0, 0.04), 0.5f, 0.02f);
}

TEST(SoundRecipe, SweepAndFilterChangeTheSpectrum) {
    auto up = Synth(R"({"layers":[{"type":"tone","frequency":200,"endFrequency":1600,"duration":0.5}]})");
    // Steady tones of 200 and 1600 Hz would differ eightfold. The pitch is already moving inside
    // both windows, so only a factor of four is asked for.
    EXPECT_GT(ZeroCrossings(*up, 0.45, 0.5), 4 * ZeroCrossings(*up, 0.0, 0.05));

    auto white = Synth(R"({"layers":[{"type":"noise","duration":0.3}]})");
    auto dull = Synth(R"({"layers":[{"type":"noise","duration":0.3,"filter":{"type":"lowpass","frequency":300}}]})");
    // Brown noise is strongest at low frequencies, so many crossings appear only if the high-pass
    // really removes them.
    auto bright = Synth(R"({"layers":[{"type":"noise","color":"brown","duration":0.3,"filter":{"type":"highpass","frequency":5000}}]})");
    EXPECT_LT(ZeroCrossings(*dull, 0, 0.3) * 4, ZeroCrossings(*white, 0, 0.3));
    EXPECT_GT(ZeroCrossings(*bright, 0, 0.3), ZeroCrossings(*dull, 0, 0.3) * 4);
}

// Noise must be repeatable from its seed, and adding a layer must not change the ones before it.
TEST(SoundRecipe, NoiseIsTheSameForTheSameSeedAndLayersDoNotDisturbEachOther) {
    const char* one = R"({"seed":7,"layers":[{"type":"noise","duration":0.1}]})";
    const char* two = R"({"seed":7,"layers":[{"type":"noise","duration":0.1},{"type":"noise","start":0.2,"duration":0.1}]})";
    auto a = Synth(one), b = Synth(one), c = Synth(two);
    auto other = Synth(R"({"seed":8,"layers":[{"type":"noise","duration":0.1}]})");
    EXPECT_TRUE(std::ranges::equal(a->samples(), b->samples()));
    // The second layer starts at 0.2 s, after the compared stretch, so it adds nothing there
    // directly. A difference could come only from the layers sharing state, such as one random
    // sequence.
    EXPECT_TRUE(std::ranges::equal(a->samples(), c->samples().first(a->samples().size())));
    EXPECT_FALSE(std::ranges::equal(a->samples(), other->samples()));
}

TEST(SoundRecipe, StereoLayersPanAndTheMixIsNormalisedAndClamped) {
    // The two tones follow each other instead of overlapping, so each half shows one pan alone:
    // the far channel must be exactly zero while the near one is close to full level.
    auto clip = Synth(R"({"channels":2,"name":"Sides","layers":[
        {"type":"tone","frequency":440,"duration":0.1,"pan":-1},
        {"type":"tone","frequency":440,"start":0.1,"duration":0.1,"pan":1}]})");
    EXPECT_EQ(clip->name(), "Sides");
    ASSERT_EQ(clip->channels(), 2);
    EXPECT_GT(PeakBetween(*clip, 0, 0.1, 0), 0.9f);
    EXPECT_EQ(PeakBetween(*clip, 0, 0.1, 1), 0.0f);
    EXPECT_EQ(PeakBetween(*clip, 0.1, 0.2, 0), 0.0f);
    EXPECT_GT(PeakBetween(*clip, 0.1, 0.2, 1), 0.9f);

    // Normalising sets the final peak, so it comes out at 0.5 in spite of the gain of 3.
    auto quiet = Synth(R"({"normalize":0.5,"layers":[{"type":"noise","duration":0.1,"gain":3}]})");
    EXPECT_FLOAT_EQ(PeakBetween(*quiet, 0, 0.1), 0.5f);
    // Without normalising, a gain of 4 goes beyond full scale and is cut at exactly 1.
    auto loud = Synth(R"({"gain":4,"layers":[{"type":"tone","frequency":300,"duration":0.1}]})");
    EXPECT_EQ(PeakBetween(*loud, 0, 0.1), 1.0f);
}

// Every message reads as path, field, reason, with list positions in the field, as in
// layers[1].wave. The checks also cover keys that are not known, keys that do not suit the layer's
// type, and values that are each allowed but do not fit together.
TEST(SoundRecipe, BadRecipesNameTheFileAndTheField) {
    struct Case {
        const char* recipe;
        const char* field;
    };
    // Some entries give only the start of the message, so the wording after it can change without
    // breaking the test. With a duration of 1 and a repeat of 100, each number passes by itself,
    // but the layer would end too late. Pan is refused because a recipe has one channel unless it
    // says otherwise.
    const Case cases[] = {
        {R"([1,2])", "(top level): must be an object"},
        {R"({})", "layers: must be a list"},
        {R"({"layers":[]})", "layers: must be a list"},
        {R"({"layers":[{"frequency":440,"duration":0.1}]})", "layers[0].type: is required"},
        {R"({"layers":[{"type":"drum","duration":0.1}]})", "layers[0].type: \"drum\" is not one of \"tone\", \"noise\""},
        {R"({"layers":[{"type":"tone","duration":0.1}]})", "layers[0].frequency: is required"},
        {R"({"layers":[{"type":"tone","frequency":"high","duration":0.1}]})", "layers[0].frequency: must be a number"},
        {R"({"layers":[{"type":"tone","frequency":0,"duration":0.1}]})", "layers[0].frequency: 0 is outside above 0"},
        {R"({"layers":[{"type":"tone","frequency":440}]})", "layers[0].duration: is required"},
        {R"({"layers":[{"type":"tone","frequency":440,"duration":0.1},{"type":"tone","wave":"sin","frequency":440,"duration":0.1}]})",
         "layers[1].wave: \"sin\" is not one of"},
        {R"({"layers":[{"type":"noise","frequency":440,"duration":0.1}]})", "layers[0].frequency: unknown field for a noise layer"},
        {R"({"layers":[{"type":"tone","frequncy":440,"frequency":440,"duration":0.1}]})", "layers[0].frequncy: unknown field"},
        {R"({"layers":[{"type":"noise","duration":0.1,"envelope":{"attack":-1}}]})", "layers[0].envelope.attack: -1 is outside"},
        {R"({"layers":[{"type":"noise","duration":0.1,"envelope":{"sustain":2}}]})", "layers[0].envelope.sustain: 2 is outside"},
        {R"({"layers":[{"type":"noise","duration":0.1,"envelope":{"hold":2}}]})", "layers[0].envelope.hold: unknown field"},
        {R"({"layers":[{"type":"noise","duration":0.1,"filter":{"type":"notch","frequency":100}}]})", "layers[0].filter.type"},
        {R"({"layers":[{"type":"noise","duration":0.1,"filter":{"type":"lowpass"}}]})", "layers[0].filter.frequency: is required"},
        {R"({"layers":[{"type":"noise","duration":0.1,"filter":{"frequency":30000}}]})", "layers[0].filter.frequency: 30000 is outside"},
        {R"({"layers":[{"type":"noise","duration":0.1,"repeat":0}]})", "layers[0].repeat: 0 is outside 1 .. 1000"},
        {R"({"layers":[{"type":"noise","duration":0.1,"repeat":2.5}]})", "layers[0].repeat: must be a whole number"},
        {R"({"layers":[{"type":"noise","duration":1,"repeat":100}]})", "layers[0].repeat: the layer would end at"},
        {R"({"layers":[{"type":"noise","duration":0.1,"pan":1}]})", "layers[0].pan: needs \"channels\": 2"},
        {R"({"channels":6,"layers":[{"type":"noise","duration":0.1}]})", "channels: 6 is outside 1 .. 2"},
        {R"({"seed":-3,"layers":[{"type":"noise","duration":0.1}]})", "seed: -3 is outside"},
        {R"({"volume":1,"layers":[{"type":"noise","duration":0.1}]})", "volume: unknown field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        try {
            // Only AudioClipError is caught, so a recipe that fails with another type of exception
            // also fails the test.
            Synth(c.recipe);
            ADD_FAILURE() << "accepted";
        } catch (const AudioClipError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("Sounds/Test.json: ") + c.field), std::string::npos) << e.what();
        }
    }
}

TEST(SoundRecipe, GameSoundsLoadAndSoundLikeThemselves) {
    const std::filesystem::path dir = std::filesystem::path(VELMORA_SOURCE_DIR) / "assets/Sounds";
    struct Case {
        const char* name;
        double minLength, maxLength;
        int bursts;
    };
    // A burst count of 0 means the count is not checked, as for Win. The limits are loose enough
    // to let a sound be retuned, but not turned into something of another length or rhythm.
    const Case cases[] = {
        {"SoundButton", 0.02, 0.08, 1},
        {"Win", 0.5, 1.2, 0},
        {"Wrong", 0.25, 0.6, 1},
        {"HandClap", 0.5, 1.0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::Load(dir / (std::string(c.name) + ".json"));
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_GE(clip->length(), c.minLength);
        EXPECT_LE(clip->length(), c.maxLength);
        EXPECT_GT(PeakBetween(*clip, 0, clip->length()), 0.3f);
        // The last millisecond must be almost silent, or the sound would end in a click.
        EXPECT_LT(PeakBetween(*clip, clip->length() - 0.001, clip->length()), 0.02f);
        if (c.bursts) {
            EXPECT_EQ(CountBursts(*clip, 0.1f), c.bursts);
        }
    }
    // The jingle rises: its last note is higher than its first.
    auto win = AudioClip::Load(dir / "Win.json");
    // Both windows are 0.1 s long, so the ratio of crossings is a ratio of pitch. The minimum
    // length of 0.5 s checked above keeps the later window inside the clip.
    EXPECT_GT(ZeroCrossings(*win, 0.4, 0.5), 1.5 * ZeroCrossings(*win, 0.0, 0.1));
}

TEST(SoundRecipe, BackgroundMusicIsALongLoopThatJoinsWithoutAClick) {
    auto clip = AudioClip::Load(std::filesystem::path(VELMORA_SOURCE_DIR) / "assets/Sounds/Music/CalmLoop.json");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_GE(clip->length(), 30.0);
    EXPECT_LE(clip->length(), 60.0);
    // Silent at both ends, so the wrap from the last sample to the first is not heard.
    EXPECT_LT(PeakBetween(*clip, 0, 0.002), 0.02f);
    EXPECT_LT(PeakBetween(*clip, clip->length() - 0.002, clip->length()), 0.02f);
    // Music all the way through: no quarter of the loop drops out.
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(quarter);
        // The window leaves out a second at each end of the quarter. Even at the shortest allowed
        // length of 30 s a quarter is 7.5 s, which leaves 5.5 s to measure. PeakBetween reads the
        // first channel unless told otherwise, so these levels are for that one.
        double from = clip->length() * quarter / 4;
        EXPECT_GT(PeakBetween(*clip, from + 1, from + clip->length() / 4 - 1), 0.15f);
    }
    // An upper limit on the peak keeps the music well below full scale.
    EXPECT_LE(PeakBetween(*clip, 0, clip->length()), 0.61f);
}
