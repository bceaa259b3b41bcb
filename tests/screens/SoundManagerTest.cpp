/*
 * Drives the sound service through its static calls and checks the Audio objects it keeps for the
 * clips: the category they are in, when they are parked in the pool, how their volume fades and
 * what outlives a scene load. The clips are mostly made in memory, and a null device counts the
 * voices. Pooling, stops and fades take effect as the engine runs frames, so the tests advance it
 * before checking them. Volume preferences have to be stored before the first call that sets the
 * service up, because later changes are not picked up.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/PlayerPrefs.h"
#include "platform/assets/SceneManager.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Time.h"
#include "platform/scene/AudioSystem.h"
#include "screens/SoundManager.h"
#include "support/EngineFixture.h"

using namespace Korvel::Sound;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The samples are all the same value, because these tests look at length, volume and voices and
// not at the sound itself. A fraction of a sample frame is cut off, so a clip is never longer than
// asked.
AudioClipPtr MakeClip(const char* name, double seconds) {
    auto frames = static_cast<std::size_t>(seconds * vel::AudioClip::kSampleRate);
    return std::make_shared<const vel::AudioClip>(name, std::vector<float>(frames, 0.25f), 1);
}

class SoundManagerTest : public vel::test::EngineTest {
protected:
    // Builds an asset root in the engine's data folder with a small scene "Level" to load. root_
    // can use engine() in the initializer because the base class is constructed first.
    SoundManagerTest() : root_(engine().dataDir() / "assets") {
        std::filesystem::create_directories(root_ / "Scenes");
        Write("Scenes/Level.json", R"({"name": "Level", "objects": [{"name": "Door"}]})");
        engine().AddAssetRoot(root_, true);
    }

    // Creates missing folders first, since an ofstream does not create them and would fail without
    // a word.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }
    // The cast to a reference throws std::bad_cast if the engine runs on another kind of device,
    // so a wrong set-up fails at once and not through odd voice counts.
    vel::NullAudioDevice& device() { return dynamic_cast<vel::NullAudioDevice&>(vel::AudioSystem::Current().device()); }
    // Finds the object of a clip within one category, whether it is live or parked, which the
    // pooling tests rely on. It throws instead of returning null, so the tests can hold
    // references.
    static Audio& AudioOf(AudioType type, const AudioClipPtr& clip) {
        Audio* audio = SoundManager::GetAudio(type, true, clip);
        if (!audio) throw std::runtime_error("no audio object for the clip");
        return *audio;
    }
    // An Audio without a source counts as silent, so the null check must come before isPlaying.
    static bool Sounding(const Audio& audio) { return audio.AudioSource() && audio.AudioSource()->isPlaying(); }

    std::filesystem::path root_;
};

TEST_F(SoundManagerTest, AClipPlayedAgainRestartsItsOneVoice) {
    AudioClipPtr knock = MakeClip("knock", 1.0);
    SoundManager::PlaySound(knock);
    engine().RunFrames(30);
    Audio& first = AudioOf(AudioType::Sound, knock);
    // 30 frames are 0.5 s. The voice has to be well into the clip here, or the restart below could
    // not be told from a voice that simply played on.
    ASSERT_GT(first.AudioSource()->time(), 0.4f);

    SoundManager::PlaySound(knock);
    engine().Tick();
    EXPECT_EQ(SoundManager::soundsAudio().size(), 1u);
    EXPECT_EQ(&AudioOf(AudioType::Sound, knock), &first);
    EXPECT_EQ(device().VoiceCount(), 1u);
    // A restarted voice is at most about one frame in, below 2/60 = 0.033 s; one that had played
    // on would be past 0.5 s.
    EXPECT_LT(first.AudioSource()->time(), 2 * kFrame);

    // The same clip as music is another object in another category.
    SoundManager::PlayMusic(knock, 1, false, false, 0, 0);
    EXPECT_NE(&AudioOf(AudioType::Music, knock), &first);
    EXPECT_EQ(device().VoiceCount(), 2u);
}

TEST_F(SoundManagerTest, FinishedClipsArePooledTogetherAndComeBackOnTheNextPlay) {
    std::vector<AudioClipPtr> clips{MakeClip("a", 0.25), MakeClip("b", 0.25), MakeClip("c", 0.25)};
    for (const auto& clip : clips) SoundManager::PlaySound(clip);
    engine().Tick();
    // The id is kept to show later that playing the clip again brings the same object out of the
    // pool and does not make a new one.
    const int idOfA = AudioOf(AudioType::Sound, clips[0]).AudioID;
    ASSERT_EQ(SoundManager::soundsAudio().size(), 3u);

    // All three end in the same frame.
    engine().RunFrames(16);
    EXPECT_TRUE(SoundManager::soundsAudio().empty());
    EXPECT_EQ(SoundManager::audioPool().size(), 3u);
    for (const auto& clip : clips) {
        Audio& parked = AudioOf(AudioType::Sound, clip);
        EXPECT_TRUE(parked.Pooled);
        // A parked object's source is switched off but not removed, which is what lets another
        // object use it later.
        EXPECT_FALSE(parked.AudioSource()->enabled());
    }

    SoundManager::PlaySound(clips[0]);
    engine().Tick();
    Audio& again = AudioOf(AudioType::Sound, clips[0]);
    EXPECT_EQ(again.AudioID, idOfA);
    EXPECT_FALSE(again.Pooled);
    EXPECT_TRUE(SoundManager::soundsAudio().contains(idOfA));
    EXPECT_FALSE(SoundManager::audioPool().contains(idOfA));
    EXPECT_TRUE(Sounding(again));

    // A new clip takes a parked object's idle voice; two live objects never share one.
    SoundManager::PlaySound(MakeClip("d", 0.25));
    // The new clip "d" may have taken the source that clips[1] used before, so this play must find
    // or be given one that is not in use.
    SoundManager::PlaySound(clips[1]);
    engine().Tick();
    auto& service = SoundManager::Instance()->gameObject();
    // Four objects exist by now, but clips[2] is still parked. Three sources are therefore enough
    // for a, d and b, and no fourth may be made.
    EXPECT_EQ(service.GetComponents<vel::AudioSource>().size(), 3u);
    // A set keeps a shared source just once, so a size of 3 at the end proves that the three live
    // objects have different voices.
    std::set<const vel::AudioSource*> voices;
    for (const auto& [id, audio] : SoundManager::soundsAudio()) {
        EXPECT_TRUE(Sounding(*audio)) << audio->Clip->name();
        voices.insert(audio->AudioSource());
    }
    EXPECT_EQ(voices.size(), 3u);
}

TEST_F(SoundManagerTest, StopAllSoundsSilencesALoopOnTheNextFrameAndLeavesMusic) {
    AudioClipPtr noise = MakeClip("noise", 0.5);
    AudioClipPtr music = MakeClip("music", 2.0);
    SoundManager::PlaySound(noise, true);
    SoundManager::PlayMusic(music, 1, true, false, 0, 0);
    // One second is twice the length of the noise clip, so it is still sounding below just because
    // it loops.
    engine().RunFrames(60);
    Audio& loop = AudioOf(AudioType::Sound, noise);
    ASSERT_TRUE(Sounding(loop));

    SoundManager::StopAllSounds();
    engine().Tick();
    // The reference stays usable after the stop, because the object is moved to the pool and not
    // destroyed.
    EXPECT_FALSE(Sounding(loop));
    EXPECT_EQ(loop.Volume, 0);
    EXPECT_TRUE(loop.Pooled);
    EXPECT_TRUE(SoundManager::soundsAudio().empty());

    Audio& track = AudioOf(AudioType::Music, music);
    EXPECT_TRUE(Sounding(track));
    EXPECT_EQ(track.Volume, 1);
    EXPECT_FALSE(track.Stopping);
}

TEST_F(SoundManagerTest, NamedSoundsFollowTheirRowsCategory) {
    // The table is written before the first named sound is played. The "Sound" row asks for
    // looping, persistence and 5 s fades on purpose, to show that this category ignores them while
    // the "Music" row with the same fields obeys them.
    Write("Configuration/SoundData.json", R"({"soundElements": [
        {"soundName": "HandClap", "audioType": "Sound", "clip": "Sounds/HandClap", "volume": 0.8,
         "loop": true, "persist": true, "fadeInSeconds": 5, "fadeOutSeconds": 5},
        {"soundName": "Win", "audioType": "Music", "clip": "Sounds/Win", "volume": 0.6,
         "loop": true, "persist": true, "fadeInSeconds": 2, "fadeOutSeconds": 1},
        {"soundName": "SoundButton", "audioType": "UISound", "clip": "Sounds/SoundButton", "volume": 0.5}]})");
    SoundManager::PlaySound(SoundName::HandClap);
    SoundManager::PlaySound(SoundName::Win);
    SoundManager::PlaySound(SoundName::SoundButton);
    SoundManager::PlaySound(SoundName::Wrong);
    engine().Tick();

    ASSERT_EQ(SoundManager::soundsAudio().size(), 1u);
    const Audio& clap = *SoundManager::soundsAudio().begin()->second;
    EXPECT_EQ(clap.Volume, 0.8f);  // no fade-in
    EXPECT_FALSE(clap.Loop);
    EXPECT_FALSE(clap.Persist);
    EXPECT_EQ(clap.FadeOutSeconds, 0);
    EXPECT_TRUE(Sounding(clap));

    ASSERT_EQ(SoundManager::musicAudio().size(), 1u);
    const Audio& win = *SoundManager::musicAudio().begin()->second;
    EXPECT_TRUE(win.Loop);
    EXPECT_TRUE(win.Persist);
    // One frame into a fade of 2 s the volume is 0.6 * (1/60) / 2 = 0.005. The tolerance allows
    // for the rounding of the frame time.
    EXPECT_NEAR(win.Volume, 0.6f * kFrame / 2, 1e-5);

    ASSERT_EQ(SoundManager::UISoundsAudio().size(), 1u);
    EXPECT_EQ(SoundManager::UISoundsAudio().begin()->second->Volume, 0.5f);
    EXPECT_EQ(device().VoiceCount(), 3u);  // "Wrong" has no row: nothing
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SoundManagerTest, TheShippedTableSoundsAllFourNames) {
    // No table is written in this test, so the shipped one is read; each name must have a row in
    // it with a clip that loads.
    for (SoundName name : {SoundName::SoundButton, SoundName::Win, SoundName::Wrong, SoundName::HandClap})
        SoundManager::PlaySound(name);
    engine().Tick();
    EXPECT_EQ(device().VoiceCount(), 4u);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SoundManagerTest, VolumeSoundFxScalesEffectsAndNotMusic) {
    // Stored before the first SoundManager call, because the service reads the preference when it
    // is set up.
    vel::PlayerPrefs::SetFloat("VolumeSoundFx", 0.5f);
    AudioClipPtr knock = MakeClip("knock", 1.0);
    AudioClipPtr music = MakeClip("music", 1.0);
    SoundManager::PlaySound(knock, 0.8f);
    SoundManager::PlayMusic(music, 0.8f, true, false, 0, 0);
    engine().Tick();

    // The clip's own volume is multiplied by the preference, 0.8 * 0.5 = 0.4, while music keeps
    // its 0.8.
    EXPECT_FLOAT_EQ(AudioOf(AudioType::Sound, knock).AudioSource()->volume, 0.4f);
    EXPECT_FLOAT_EQ(AudioOf(AudioType::Music, music).AudioSource()->volume, 0.8f);
}

TEST_F(SoundManagerTest, FadesRunOnRealTimeWhileTheGameIsPaused) {
    // Stops game time for the whole test, so a fade driven by it would stay at its starting
    // volume.
    vel::Time::set_timeScale(0);
    AudioClipPtr music = MakeClip("music", 5.0);
    SoundManager::PlayMusic(music, 1, true, false, 1.0f, 0.5f);
    Audio& track = AudioOf(AudioType::Music, music);
    auto realSince = [this](double start) { return static_cast<float>(engine().time().realtime - start); };
    const double started = engine().time().realtime;

    // A frame that takes no time leaves the fade-in at 0 without stopping the new music.
    engine().SetManualStep(0);
    engine().Tick();
    EXPECT_EQ(track.Volume, 0);
    EXPECT_TRUE(Sounding(track));
    engine().SetManualStep(1.0 / 60.0);

    engine().RunSeconds(0.5);
    // The fade-in lasts 1 s and ends at volume 1, so the volume equals the real seconds since the
    // start: about 0.5 here.
    EXPECT_NEAR(track.Volume, realSince(started), 1e-4);
    EXPECT_GT(track.Volume, 0.45f);
    // Makes 1.1 s in total, past the end of the fade, where the volume must stop at exactly 1.
    engine().RunSeconds(0.6);
    EXPECT_EQ(track.Volume, 1);
    EXPECT_EQ(vel::Time::time(), 0);

    SoundManager::StopAllMusic();
    const double stopped = engine().time().realtime;
    engine().RunSeconds(0.25);
    // The fade-out lasts 0.5 s, so after 0.25 s the volume is 1 - 0.25 / 0.5 = 0.5. The track must
    // keep sounding until it reaches 0 and be parked after that.
    EXPECT_NEAR(track.Volume, 1 - realSince(stopped) / 0.5f, 1e-4);
    EXPECT_TRUE(Sounding(track));
    engine().RunSeconds(0.3);
    EXPECT_EQ(track.Volume, 0);
    EXPECT_FALSE(Sounding(track));
    EXPECT_TRUE(track.Pooled);
}

TEST_F(SoundManagerTest, ASceneLoadDropsActivatedAudioThatDoesNotPersist) {
    AudioClipPtr noise = MakeClip("noise", 0.5), theme = MakeClip("theme", 0.5), blip = MakeClip("blip", 0.1),
                 late = MakeClip("late", 0.5);
    SoundManager::PlaySound(noise, true);
    SoundManager::PlayMusic(theme, 1, true, true, 0, 0);
    SoundManager::PlaySound(blip);
    // Ten frames are 0.167 s, longer than the 0.1 s blip. It is therefore parked when the scene
    // loads, while the two loops are still live.
    engine().RunFrames(10);
    const int noiseId = AudioOf(AudioType::Sound, noise).AudioID;
    const int blipId = AudioOf(AudioType::Sound, blip).AudioID;
    ASSERT_TRUE(SoundManager::audioPool().contains(blipId));
    SoundManager* service = SoundManager::Instance();

    // Played after the service's frame step and before the load: never updated, so it stays.
    auto hook = engine().AddPhaseHook(vel::FramePhase::Routines, [&] {
        SoundManager::PlaySound(late, true);
        vel::SceneManager::LoadScene("Level");
    });
    engine().Tick();
    // Without this, each later tick would play the clip and load the scene again.
    engine().RemovePhaseHook(hook);
    ASSERT_EQ(vel::SceneManager::GetActiveScene().name, "Level");

    // The load drops the live loop and the parked blip alike; being in the pool does not protect
    // an object.
    EXPECT_EQ(SoundManager::GetAudio(noiseId), nullptr);
    EXPECT_EQ(SoundManager::GetAudio(blipId), nullptr);
    EXPECT_TRUE(SoundManager::audioPool().empty());
    EXPECT_TRUE(Sounding(AudioOf(AudioType::Music, theme)));
    Audio& kept = AudioOf(AudioType::Sound, late);
    EXPECT_FALSE(kept.Activated);
    // The service itself outlives the scene load, so what was dropped went one object at a time
    // and not with its owner.
    EXPECT_EQ(SoundManager::Instance(), service);

    engine().Tick();
    EXPECT_TRUE(Sounding(kept));
    EXPECT_EQ(device().VoiceCount(), 2u);  // the dropped loop's voice ended with its source
}

TEST_F(SoundManagerTest, ANullClipIsLoggedAndPlaysNothing) {
    SoundManager::PlaySound(AudioClipPtr{});
    EXPECT_EQ(Errors("the audio clip to play is null"), 1u);
    // The play still registers an entry for the null clip; the next frame step is what removes it.
    EXPECT_EQ(SoundManager::soundsAudio().size(), 1u);
    engine().Tick();
    EXPECT_TRUE(SoundManager::soundsAudio().empty());
    EXPECT_EQ(device().VoiceCount(), 0u);
}

// Uses plain TEST because the conversion depends on its argument alone and needs no engine.
TEST(SoundVolumePreferenceTest, ClampsToZeroToOneAndReadsNonNumbersAsOne) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case { float stored; float factor; };
    // The infinities count as non-numbers and are not clamped: -infinity gives 1, where clamping
    // would have given 0.
    for (Case c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}, Case{7, 1}, Case{inf, 1}, Case{-inf, 1},
                   Case{std::numeric_limits<float>::quiet_NaN(), 1}})
        EXPECT_EQ(SoundManager::VolumeFromPreference(c.stored), c.factor) << "stored " << c.stored;
}

TEST_F(SoundManagerTest, VolumePreferencesAreReadOnceAtSetUp) {
    vel::PlayerPrefs::SetFloat("VolumeMusic", std::numeric_limits<float>::quiet_NaN());
    vel::PlayerPrefs::SetFloat("VolumeSoundFx", 3);
    // This first access sets the service up and reads the preferences, so the values above had to
    // be stored before it.
    ASSERT_NE(SoundManager::Instance(), nullptr);
    EXPECT_EQ(SoundManager::GlobalMusicVolume(), 1);
    // The stored 3 is clamped to 1, while the stored NaN for music above becomes 1 because it is
    // no number.
    EXPECT_EQ(SoundManager::GlobalSoundsVolume(), 1);
    EXPECT_EQ(SoundManager::GlobalUISoundsVolume(), 1);
    EXPECT_EQ(SoundManager::GlobalVolume(), 1);

    vel::PlayerPrefs::SetFloat("VolumeSoundFx", 0.25f);
    SoundManager::PlaySound(MakeClip("knock", 0.5));
    // Still 1 although 0.25 is stored by now, even after another sound has been played.
    EXPECT_EQ(SoundManager::GlobalSoundsVolume(), 1);
}

}  // namespace

// A fade of 0 s on a frame that takes no time is 0 / 0: the voice goes straight to its volume.
TEST_F(SoundManagerTest, AZeroFadeOnAFrameWithoutTimeGoesStraightToItsVolume) {
    AudioClipPtr music = MakeClip("music", 5.0);
    engine().SetManualStep(0);
    SoundManager::PlayMusic(music, 0.8f, true, false, 0, 0);
    Audio& track = AudioOf(AudioType::Music, music);
    engine().Tick();
    EXPECT_EQ(track.Volume, 0.8f);
    ASSERT_TRUE(track.AudioSource());
    // The source's volume is checked apart from the track's, because NaN could reach the voice
    // although Volume is right.
    EXPECT_FALSE(std::isnan(track.AudioSource()->volume));
    // The stop has a fade-out of 0 s on a frame without time as well, so it meets the same
    // division and must end in silence at once.
    SoundManager::StopAllMusic();
    engine().Tick();
    EXPECT_EQ(track.Volume, 0);
    EXPECT_FALSE(Sounding(track));
}
