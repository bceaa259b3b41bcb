/*
 * Drives AudioSource through a running engine and checks what reaches the audio device. A test
 * makes a source, calls Play, Pause or Stop, lets the engine run frames, then reads both the
 * source's own state and the voices on the NullAudioDevice. Sound time moves only with engine
 * frames of 1/60 s, so the default half-second clip lasts 30 frames and the expected times can be
 * worked out exactly.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/AudioSystem.h"
#include "support/EngineFixture.h"

namespace vel {
namespace {

std::shared_ptr<const AudioClip> Silence(double seconds, std::string name = "half") {
    return std::make_shared<AudioClip>(std::move(name),
                                       std::vector<float>(static_cast<std::size_t>(seconds * AudioClip::kSampleRate)), 1);
}

// Supplies a source with a clip already set and playOnAwake off, so that a test decides when the
// first sound starts.
class AudioSourceTest : public test::EngineTest {
protected:
    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip = Silence(0.5)) {
        GameObject& o = engine().CreateObject("Speaker");
        auto& s = o.AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.set_clip(std::move(clip));
        return s;
    }
    // Looked up on every call because SetDevice can replace the device. The reference cast throws
    // if the engine is using another kind of device.
    NullAudioDevice& device() { return dynamic_cast<NullAudioDevice&>(AudioSystem::Of(engine()).device()); }
};

TEST_F(AudioSourceTest, PlaysUntilTheClipWouldEnd) {
    AudioSource& s = MakeSource();
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // 15 frames are 0.25 s. The next 14 stop one short of the clip's 30, and the single frame
    // after that must end it, free its voice and put time back to 0.
    engine().RunFrames(15);
    EXPECT_NEAR(s.time(), 0.25f, 1e-4);
    engine().RunFrames(14);
    EXPECT_TRUE(s.isPlaying());
    engine().RunFrames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
    EXPECT_EQ(device().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, LoopsUntilStopped) {
    AudioSource& s = MakeSource();
    s.loop = true;
    s.Play();
    // 75 frames are 1.25 s: two turns of 0.5 s and 0.25 s into the third.
    engine().RunFrames(75);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.25f, 1e-3);  // wrapped
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(device().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource& s = MakeSource();
    s.Play();
    engine().RunFrames(20);
    s.Play();
    EXPECT_EQ(device().VoiceCount(), 1u);
    engine().RunFrames(20);
    EXPECT_TRUE(s.isPlaying());  // 40 frames in all, but only 20 since the restart
}

// A source must leave no voice behind, whichever way it goes out of use. The looping clip and the
// two-second one-shot would both outlast the few frames run here, so only the action under test
// can silence them.
TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStopsEverything) {
    struct Case { const char* how; void (*end)(Engine&, AudioSource&); };
    const Case cases[] = {
        {"disable", [](Engine&, AudioSource& s) { s.set_enabled(false); }},
        {"deactivate", [](Engine&, AudioSource& s) { s.gameObject().SetActive(false); }},
        {"destroy the object", [](Engine& e, AudioSource& s) { e.Destroy(&s.gameObject()); }},
        {"destroy the source", [](Engine& e, AudioSource& s) { e.Destroy(&s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        AudioSource& s = MakeSource();
        // Two of the cases destroy the source, after which `s` dangles. The Ref gives null then,
        // so the last check goes through it and not through `s`.
        Ref<AudioSource> ref(s);
        s.loop = true;
        s.Play();
        s.PlayOneShot(Silence(2, "long"));
        engine().RunFrames(5);
        c.end(engine(), s);
        engine().RunFrames(1);
        EXPECT_EQ(device().VoiceCount(), 0u);
        if (AudioSource* live = ref.get()) {
            EXPECT_FALSE(live->isPlaying());
        }
    }
}

// The refusal is logged once and leaves no voice, and it does not stick: after enabling, the same
// call plays.
TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlay) {
    AudioSource& s = MakeSource();
    s.set_enabled(false);
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(device().VoiceCount(), 0u);
    EXPECT_EQ(Logged("is not active and enabled"), 1u);
    s.set_enabled(true);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAtTheirOwnVolume) {
    AudioSource& s = MakeSource();
    s.volume = 0.8f;
    s.Play();
    s.PlayOneShot(Silence(1, "shot"), 0.5f);
    EXPECT_EQ(device().VoiceCount(), 2u);
    engine().RunFrames(1);
    bool sawShot = false;
    // Relies on a fresh device numbering its voices from 1. The clip plays at 0.8 and the one-shot
    // at 0.8 * 0.5 = 0.4, so finding 0.4 identifies the shot whichever id it has.
    for (std::uint64_t id = 1; id <= 2; ++id)
        if (auto st = device().State(VoiceId{id}); st && std::abs(st->volume - 0.4f) < 1e-6) sawShot = true;
    EXPECT_TRUE(sawShot);
    // 41 frames have now run: the clip ended at 30 and the shot lasts until 60. isPlaying counts
    // the shot, while time follows the clip alone. Twenty more frames pass 60.
    engine().RunFrames(40);  // the clip has ended, the one-shot has not
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
    engine().RunFrames(20);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndMuteSilencesWithoutStopping) {
    AudioSource& s = MakeSource();
    s.Play();
    engine().RunFrames(10);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isPaused());
    // A full second, twice the clip's length, so a pause that let time run would show as an ended
    // clip.
    engine().RunFrames(60);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 10 / 60.0f, 1e-4);
    s.mute = true;
    // The new volume is looked for on the device after a frame has run. Muted time still counts:
    // 10 + 1 + 19 frames make up the clip's 30.
    engine().RunFrames(1);
    EXPECT_EQ(device().State(VoiceId{1})->volume, 0);
    EXPECT_TRUE(s.isPlaying());
    engine().RunFrames(19);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeLoadsTheClipByPath) {
    GameObject& o = engine().CreateObject("Applause");
    // The object is inactive while the source is added and given its path, so activation is the
    // moment at which the clip is loaded and started.
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.clipPath = {"Sounds/Win"};
    o.SetActive(true);
    ASSERT_NE(s.clip(), nullptr);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(AudioSystem::Of(engine()).LoadClip("Sounds/Win"), s.clip());  // loaded once
}

TEST_F(AudioSourceTest, BadClipPathsAreErrorsNamingThePath) {
    auto root = engine().dataDir() / "assets";
    std::filesystem::create_directories(root / "Sounds");
    std::ofstream(root / "Sounds" / "Broken.json") << "{ not json";
    engine().AddAssetRoot(root);
    AudioSystem& audio = AudioSystem::Of(engine());
    struct Case { const char* path; const char* error; };
    // A missing file, a path climbing out of the root, an absolute path and a file that is not
    // JSON each give a null clip and exactly one error.
    for (Case c : {Case{"Sounds/Missing", "no clip 'Sounds/Missing'"}, Case{"../etc/passwd", "'../etc/passwd' refused"},
                   Case{"/tmp/x", "'/tmp/x' refused"}, Case{"Sounds/Broken", "Broken.json: not valid JSON"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(audio.LoadClip(c.path), nullptr);
        EXPECT_EQ(Errors(c.error), 1u);
    }
}

TEST_F(AudioSourceTest, ReplacingTheDeviceEndsWhatPlays) {
    AudioSource& s = MakeSource();
    // A looping clip does not end by itself, so the change of device must be what ends it. The
    // second Play then has to work on the new device.
    s.loop = true;
    s.Play();
    AudioSystem::Of(engine()).SetDevice(std::make_unique<NullAudioDevice>());
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
}

}  // namespace
}  // namespace vel
