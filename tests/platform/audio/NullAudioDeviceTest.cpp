/*
 * Checks the timing and bookkeeping of NullAudioDevice, which plays nothing and moves its voices
 * on only when Advance is called. Each test starts voices with Play, advances by chosen steps and
 * reads them back by id. As no real clock is involved, the step on which a voice ends can be
 * stated exactly.
 */
#include <gtest/gtest.h>

#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"

using namespace vel;

namespace {

std::shared_ptr<const AudioClip> Silence(double seconds) {
    return std::make_shared<const AudioClip>("Tick", std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::kSampleRate)), 1);
}

constexpr double kFrame = 1.0 / 60;

}  // namespace

// A clip lasts clipSeconds / pitch, and its voice ends on the first step that reaches that time:
// 0.25 s at pitch 0.5 takes 0.5 s, or 30 frames, and 0.51 s is 30.6 frames, so 31. Sums of 1/60
// carry rounding error, which must not delay the end by a frame.
TEST(NullAudioDevice, VoiceEndsExactlyWhenItsClipWould) {
    struct Case {
        double clipSeconds;
        float pitch;
        int frames;  // frames of 1/60 s after which it has ended
    };
    for (auto c : {Case{0.5, 1, 30}, Case{0.5, 2, 15}, Case{0.25, 0.5, 30}, Case{1.0 / 60, 1, 1}, Case{0.51, 1, 31}}) {
        SCOPED_TRACE(testing::Message() << c.clipSeconds << " s at pitch " << c.pitch);
        NullAudioDevice device;
        VoiceId voice = device.Play(Silence(c.clipSeconds), 1, false, c.pitch);
        EXPECT_TRUE(device.IsPlaying(voice));
        // Starts at 1 to stop one frame short; the one-frame case skips the loop altogether.
        for (int i = 1; i < c.frames; ++i) device.Advance(kFrame);
        EXPECT_TRUE(device.IsPlaying(voice));
        device.Advance(kFrame);
        EXPECT_FALSE(device.IsPlaying(voice));
        EXPECT_FALSE(device.State(voice));
        EXPECT_EQ(device.VoiceCount(), 0u);
    }
}

TEST(NullAudioDevice, PausedVoiceDoesNotAdvance) {
    NullAudioDevice device;
    VoiceId voice = device.Play(Silence(0.1));
    device.Advance(0.05);
    device.SetPaused(voice, true);
    // Ten seconds would end the 0.1 s clip many times over. Position stays at 0.05, and the
    // remaining 0.05 s finishes it after resuming.
    device.Advance(10);
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_TRUE(device.State(voice)->paused);
    EXPECT_NEAR(device.Position(voice), 0.05, 1e-9);
    device.SetPaused(voice, false);
    device.Advance(0.05);
    EXPECT_FALSE(device.IsPlaying(voice));
}

TEST(NullAudioDevice, LoopPlaysUntilStopped) {
    NullAudioDevice device;
    VoiceId loop = device.Play(Silence(0.5), 1, true);
    VoiceId once = device.Play(Silence(0.5));
    // 600 frames are 10 s, twenty turns of the 0.5 s clip, so the position is back at 0. A
    // rounding error that left it just short of the wrap would read near 0.5 and fail.
    for (int i = 0; i < 600; ++i) device.Advance(kFrame);
    EXPECT_TRUE(device.IsPlaying(loop));
    EXPECT_FALSE(device.IsPlaying(once));
    EXPECT_NEAR(device.Position(loop), 0.0, 1e-6) << "ten whole turns";
    device.Advance(0.2);
    EXPECT_NEAR(device.Position(loop), 0.2, 1e-6);
    device.Stop(loop);
    EXPECT_FALSE(device.IsPlaying(loop));
    device.Stop(loop);  // a second stop is harmless
}

TEST(NullAudioDevice, KeepsEachVoicesSettings) {
    NullAudioDevice device;
    auto clip = Silence(1);
    VoiceId a = device.Play(clip, 0.4f, false, 1.5f, -0.25f);
    // Volume and pan lie outside their ranges here and are brought back to 1, while the
    // neighbouring voice keeps its own values.
    VoiceId b = device.Play(clip, 3.0f, true, 1, 7);
    EXPECT_NE(a, b);
    auto sa = device.State(a), sb = device.State(b);
    ASSERT_TRUE(sa && sb);
    EXPECT_FLOAT_EQ(sa->volume, 0.4f);
    EXPECT_FLOAT_EQ(sa->pitch, 1.5f);
    EXPECT_FLOAT_EQ(sa->pan, -0.25f);
    EXPECT_FALSE(sa->loop);
    EXPECT_FLOAT_EQ(sb->volume, 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(sb->pan, 1.0f) << "clamped";
    EXPECT_TRUE(sb->loop);

    device.SetVolume(a, 0.1f);
    EXPECT_FLOAT_EQ(device.State(a)->volume, 0.1f);
    device.SetVolume(a, -1);
    EXPECT_FLOAT_EQ(device.State(a)->volume, 0.0f);
    EXPECT_TRUE(device.IsPlaying(a)) << "silent is still playing";
    device.Stop(a);
    // Calls with the id of a stopped voice do nothing: they neither bring it back nor touch voice
    // b.
    device.SetVolume(a, 1);
    device.SetPaused(a, true);
    EXPECT_FALSE(device.State(a));
    EXPECT_TRUE(device.IsPlaying(b));

    VoiceId c = device.Play(clip);
    EXPECT_NE(c, a) << "ids are not reused";
}

TEST(NullAudioDevice, RefusesWhatCannotPlay) {
    ScopedLogCapture log;
    Log::SetStderrEnabled(false);
    NullAudioDevice device;
    // A refused Play returns an id that tests false and logs one error: one for the null clip, and
    // one for each pitch that is not above zero.
    EXPECT_FALSE(device.Play(nullptr));
    EXPECT_FALSE(device.Play(Silence(1), 1, false, 0));
    EXPECT_FALSE(device.Play(Silence(1), 1, false, -1));
    Log::SetStderrEnabled(true);
    EXPECT_EQ(log.Count(LogLevel::Error, "missing clip"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Tick at pitch"), 2u);

    // Looping makes this the delicate case, since a clip of length zero has nothing to wrap
    // around. The id is valid, yet the voice is never reported as playing.
    VoiceId empty = device.Play(std::make_shared<const AudioClip>("Empty", std::vector<float>{}, 1), 1, true);
    EXPECT_TRUE(empty) << "a real voice that has nothing to play";
    EXPECT_FALSE(device.IsPlaying(empty));
}
