// The background music as a player meets it: started by the start-up scene, kept into the play
// scene, and governed by the music and effect volumes at once, on the voices already playing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/app/PlayerPrefs.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/AudioSystem.h"
#include "play/PlayStartup.h"
#include "screens/BackgroundMusic.h"

namespace play_test {
namespace {

using Korvel::Sound::Audio;
using Korvel::Sound::BackgroundMusic;
using Korvel::Sound::SoundManager;

class SettingsMusicTest : public PlayTest {
protected:
    /// Opens "Home" as the executable does and runs until the play scene has started its level.
    void StartGame() {
        ASSERT_TRUE(vel::SceneManager::LoadScene("Home"));
        engine().RunFrames(1);
        ASSERT_EQ(vel::SceneManager::GetActiveScene().name, "Home");
        for (int i = 0; i < 40 && !PlayOpen(); ++i) engine().RunFrames(1);
        ASSERT_TRUE(PlayOpen()) << "the play scene never started a level";
    }
    bool PlayOpen() {
        return vel::SceneManager::GetActiveScene().name == "ModePlay" && !LevelManager::IsNull() &&
               LevelManager::Instance().currentLevel;
    }
    /// The one music object; fails the test when there is not exactly one.
    Audio& Music() {
        EXPECT_EQ(SoundManager::musicAudio().size(), 1u);
        return *SoundManager::musicAudio().begin()->second;
    }
    /// The device's state of an object's voice, as the speakers would get it.
    vel::VoiceState Voice(const Audio& audio) {
        vel::AudioSource* source = audio.AudioSource();
        EXPECT_TRUE(source);
        auto state = source ? vel::AudioSystem::Current().device().State(source->voice()) : std::nullopt;
        EXPECT_TRUE(state) << "no voice on the audio device";
        return state.value_or(vel::VoiceState{.volume = -1});
    }
};

TEST_F(SettingsMusicTest, StartUpLoopsOneMusicVoiceAtTheStoredVolumeIntoThePlayScene) {
    vel::PlayerPrefs::SetFloat("VolumeMusic", 0.5f);
    ASSERT_TRUE(vel::SceneManager::LoadScene("Home"));
    engine().RunFrames(2);
    ASSERT_FALSE(SoundManager::musicAudio().empty()) << "\"Home\" started no music";
    const int id = Music().AudioID;
    EXPECT_EQ(Music().Clip, vel::AudioSystem::Current().LoadClip(BackgroundMusic::kClipPath));
    EXPECT_TRUE(Music().Persist);
    EXPECT_LT(Voice(Music()).volume, BackgroundMusic::kVolume * 0.5f) << "the music should fade in";

    for (int i = 0; i < 40 && !PlayOpen(); ++i) engine().RunFrames(1);
    ASSERT_TRUE(PlayOpen());
    engine().RunFrames(static_cast<int>(std::ceil(BackgroundMusic::kFadeInSeconds * 60)) + 2);
    ASSERT_EQ(Music().AudioID, id) << "the play scene must keep the same music playing";
    vel::VoiceState voice = Voice(Music());
    EXPECT_TRUE(voice.loop);
    EXPECT_FALSE(voice.paused);
    EXPECT_NEAR(voice.volume, BackgroundMusic::kVolume * 0.5f, 1e-5);

    // A second start-up in the run (a language change) keeps the loop going instead of restarting it.
    const float position = Music().AudioSource()->time();
    StartGame();
    EXPECT_EQ(Music().AudioID, id);
    EXPECT_GT(Music().AudioSource()->time(), position);
    EXPECT_NEAR(Voice(Music()).volume, BackgroundMusic::kVolume * 0.5f, 1e-5);
}

TEST_F(SettingsMusicTest, MusicVolumeReachesThePlayingVoiceInTheSameFrameAndIsStored) {
    StartGame();
    engine().RunFrames(70);
    struct Case {
        float set, factor;
    };
    // Out-of-range values clamp; 0 mutes the voice, which keeps looping for when it comes back.
    const Case cases[] = {{0.3f, 0.3f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {0.65f, 0.65f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        SoundManager::SetGlobalMusicVolume(c.set);
        EXPECT_NEAR(Voice(Music()).volume, BackgroundMusic::kVolume * c.factor, 1e-5) << "before any frame";
        EXPECT_FLOAT_EQ(SoundManager::GlobalMusicVolume(), c.factor);
        EXPECT_FLOAT_EQ(vel::PlayerPrefs::GetFloat("VolumeMusic", -1), c.factor);
        engine().RunFrames(1);
        EXPECT_NEAR(Voice(Music()).volume, BackgroundMusic::kVolume * c.factor, 1e-5) << "after a frame";
        EXPECT_TRUE(Music().IsPlaying);
    }
    SoundManager::SetGlobalMusicVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(SoundManager::GlobalMusicVolume(), 0.65f);
    EXPECT_FLOAT_EQ(vel::PlayerPrefs::GetFloat("VolumeMusic", -1), 0.65f);
    EXPECT_NEAR(Voice(Music()).volume, BackgroundMusic::kVolume * 0.65f, 1e-5);
}

TEST_F(SettingsMusicTest, EffectsVolumeReachesPlayingEffectsAndTheNextOneButNotTheMusic) {
    StartGame();
    engine().RunFrames(70);
    auto clip = vel::AudioSystem::Current().LoadClip("Sounds/HandClap");
    ASSERT_TRUE(clip);
    SoundManager::PlaySound(clip, true);
    engine().RunFrames(1);
    Audio* effect = SoundManager::GetAudio(Korvel::Sound::AudioType::Sound, false, clip);
    ASSERT_TRUE(effect);

    SoundManager::SetGlobalSoundsVolume(0.4f);
    EXPECT_NEAR(Voice(*effect).volume, 0.4f, 1e-5);
    EXPECT_FLOAT_EQ(vel::PlayerPrefs::GetFloat("VolumeSoundFx", -1), 0.4f);
    EXPECT_NEAR(Voice(Music()).volume, BackgroundMusic::kVolume, 1e-5) << "the music has its own volume";

    SoundManager::SetGlobalSoundsVolume(0);
    EXPECT_FLOAT_EQ(Voice(*effect).volume, 0);
    SoundManager::StopAllSounds();
    engine().RunFrames(30);
    SoundManager::PlaySound(Korvel::Sound::SoundName::Wrong);
    engine().RunFrames(1);
    auto wrong = vel::AudioSystem::Current().LoadClip("Sounds/Wrong");
    Audio* next = SoundManager::GetAudio(Korvel::Sound::AudioType::Sound, false, wrong);
    ASSERT_TRUE(next);
    EXPECT_FLOAT_EQ(Voice(*next).volume, 0) << "the next effect plays muted";
}

}  // namespace
}  // namespace play_test
