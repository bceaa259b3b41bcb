// The background music under the end-of-level window: half as loud while the window is open, back
// when it closes, and the stored music volume left alone throughout.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/app/PlayerPrefs.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/AudioSystem.h"
#include "play/HudTestSupport.h"
#include "screens/BackgroundMusic.h"

namespace play_test {
namespace {

using Korvel::Sound::BackgroundMusic;
using Korvel::Sound::SoundManager;

struct WindowCase {
    const char* name;
    vel::Vector2 answer;  // the test level's button that ends it
    const char* close;    // the window's control that closes it
};
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class EndGameMusicTest : public HudTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    /// Opens "Home" as the executable does, runs into the play scene and lets the music fade in.
    void StartGame() {
        ASSERT_TRUE(vel::SceneManager::LoadScene("Home"));
        for (int i = 0; i < 40 && !PlayOpen(); ++i) Run(1.0 / 60);
        ASSERT_TRUE(PlayOpen()) << "the play scene never started a level";
        Run(BackgroundMusic::kFadeInSeconds + 0.1);
    }
    bool PlayOpen() {
        return vel::SceneManager::GetActiveScene().name == "ModePlay" && !LevelManager::IsNull() &&
               levels().currentLevel && levels().uiPanelControl;
    }
    /// The music voice's volume on the audio device, as the speakers get it.
    float MusicOnDevice() {
        EXPECT_EQ(SoundManager::musicAudio().size(), 1u);
        if (SoundManager::musicAudio().empty()) return -1;
        vel::AudioSource* source = SoundManager::musicAudio().begin()->second->AudioSource();
        auto state = source ? vel::AudioSystem::Current().device().State(source->voice()) : std::nullopt;
        EXPECT_TRUE(state) << "no music voice on the audio device";
        return state ? state->volume : -1;
    }
    bool WindowShown() { return window().gameObject().activeInHierarchy(); }
};

TEST_P(EndGameMusicTest, TheWindowHalvesTheMusicWhileOpenAndLeavesTheStoredVolumeAlone) {
    const WindowCase& c = GetParam();
    vel::PlayerPrefs::SetFloat("VolumeMusic", 0.6f);
    StartGame();
    const float full = BackgroundMusic::kVolume * 0.6f;
    EXPECT_NEAR(MusicOnDevice(), full, 1e-5);

    TapAt(c.answer);
    for (int i = 0; i < 180 && !WindowShown(); ++i) Run(1.0 / 60);
    ASSERT_TRUE(WindowShown());
    EXPECT_NEAR(MusicOnDevice(), full / 2, 1e-5) << "half while the window is open";
    Run(0.5);
    EXPECT_NEAR(MusicOnDevice(), full / 2, 1e-5) << "and it stays there";
    EXPECT_FLOAT_EQ(vel::PlayerPrefs::GetFloat("VolumeMusic", -1), 0.6f) << "the stored volume is the player's, untouched";
    EXPECT_FLOAT_EQ(SoundManager::GlobalMusicVolume(), 0.6f);

    // The player's own volume still governs the music under the window.
    SoundManager::SetGlobalMusicVolume(0.4f);
    EXPECT_NEAR(MusicOnDevice(), BackgroundMusic::kVolume * 0.4f / 2, 1e-5);
    EXPECT_FLOAT_EQ(vel::PlayerPrefs::GetFloat("VolumeMusic", -1), 0.4f);

    Tap(c.close);
    ASSERT_FALSE(WindowShown());
    EXPECT_NEAR(MusicOnDevice(), BackgroundMusic::kVolume * 0.4f, 1e-5) << "back to full once it closes";
    Run(1.5);
    EXPECT_NEAR(MusicOnDevice(), BackgroundMusic::kVolume * 0.4f, 1e-5) << "and into the next level";
    EXPECT_FLOAT_EQ(vel::PlayerPrefs::GetFloat("VolumeMusic", -1), 0.4f);
}

INSTANTIATE_TEST_SUITE_P(Windows, EndGameMusicTest,
                         ::testing::Values(WindowCase{"win", {200, 170}, "EndGameWindow/Card/ButtonNext/NoThanks"},
                                           WindowCase{"loss", {520, 170}, "EndGameWindow/Card/ButtonRetry"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace play_test
