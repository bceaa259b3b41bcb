/*
 * Runs MixerDevice against SDL's dummy driver, which makes no sound but plays in real time. The
 * tests start voices with Play and follow them by id through IsPlaying and State, including after
 * they stop or their channel is taken again. Only one device may be open at a time, so each test
 * holds its own in a local that is released before the next test opens one.
 */
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/MixerDevice.h"
#include "platform/core/Log.h"
#include "support/ScopedEnv.h"

using namespace vel;

namespace {

// A square wave that changes sign every 50 samples, at a low level of 0.2.
std::shared_ptr<const AudioClip> Tone(double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * AudioClip::kSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 0.2f : -0.2f;
    return std::make_shared<const AudioClip>("Beep", std::move(samples), 1);
}

using vel::test::ScopedEnv;

}  // namespace

TEST(MixerDevice, PlaysOnTheDummyDriver) {
    auto device = MixerDevice::Open();
    EXPECT_EQ(device->DriverName(), "dummy");
    EXPECT_THROW(MixerDevice::Open(), AudioDeviceError) << "one mixer at a time";

    // Five seconds outlasts the test, so the voice cannot run out between these checks.
    VoiceId voice = device->Play(Tone(5), 0.5f, false, 1, 0.5f);
    EXPECT_TRUE(device->IsPlaying(voice));
    ASSERT_TRUE(device->State(voice));
    EXPECT_FLOAT_EQ(device->State(voice)->volume, 0.5f);
    EXPECT_FLOAT_EQ(device->State(voice)->pan, 0.5f);

    device->SetVolume(voice, 0.25f);
    EXPECT_FLOAT_EQ(device->State(voice)->volume, 0.25f);
    device->SetPaused(voice, true);
    // Paused still counts as playing; only State tells the two apart.
    EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_TRUE(device->State(voice)->paused);
    device->SetPaused(voice, false);

    VoiceId pitched = device->Play(Tone(5), 1, true, 1.5f);
    EXPECT_TRUE(device->IsPlaying(pitched));

    // Stopping one voice empties its State and leaves the looping, pitched one alone.
    device->Stop(voice);
    device->Advance(1.0 / 60);
    EXPECT_FALSE(device->IsPlaying(voice));
    EXPECT_FALSE(device->State(voice));
    EXPECT_TRUE(device->IsPlaying(pitched));
}

TEST(MixerDevice, ShortClipEndsAndItsChannelIsReused) {
    auto device = MixerDevice::Open();
    auto clip = Tone(0.05);
    VoiceId first = device->Play(clip);
    EXPECT_TRUE(device->IsPlaying(first));
    // The dummy driver plays in real time; allow a slow machine plenty of slack.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device->IsPlaying(first) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        device->Advance(0.005);
    }
    EXPECT_FALSE(device->IsPlaying(first));
    VoiceId second = device->Play(clip);
    EXPECT_TRUE(device->IsPlaying(second));
    EXPECT_FALSE(device->IsPlaying(first)) << "the old id does not follow its channel";
}

TEST(MixerDevice, OpensMoreChannelsForManyVoices) {
    auto device = MixerDevice::Open();
    auto clip = Tone(5);
    std::vector<VoiceId> voices;
    // Every voice must still be sounding at the end, so the device has to add channels and not
    // take them from earlier voices.
    for (int i = 0; i < 40; ++i) voices.push_back(device->Play(clip, 0.1f));
    EXPECT_GE(device->ChannelCount(), 40u);
    for (auto v : voices) EXPECT_TRUE(device->IsPlaying(v));
}

TEST(MixerDevice, FallsBackToTheDummyDriverWhenTheChosenOneFails) {
    ScopedLogCapture log;
    Log::SetStderrEnabled(false);
    std::unique_ptr<MixerDevice> device;
    {
        // The inner scope limits the bad driver name to the call to Open.
        ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
        device = MixerDevice::Open();
    }
    Log::SetStderrEnabled(true);
    EXPECT_EQ(device->DriverName(), "dummy");
    // The warning is still captured while printing to stderr is off.
    EXPECT_EQ(log.Count(LogLevel::Warning, "playing silently on the dummy driver"), 1u);
    EXPECT_TRUE(device->IsPlaying(device->Play(Tone(1))));
}
