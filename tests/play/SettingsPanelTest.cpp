// The settings panel as a player meets it: the gear in the top bar opens it over a level that
// stands still, its sliders and mutes govern the voices on the audio device the frame they move,
// what was set survives a restart of the game, a language picked there brings the player back to
// the same level, and Escape closes what is open or opens the settings.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "levels/DragObject2.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/AudioSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "play/HudTestSupport.h"
#include "screens/BackgroundMusic.h"
#include "screens/DisplayOptions.h"
#include "screens/Localization.h"
#include "screens/SettingsPanel.h"
#include "screens/UIButtonLanguage.h"

namespace play_test {
namespace {

using Korvel::Sound::Audio;
using Korvel::Sound::BackgroundMusic;
using Korvel::Sound::SoundManager;

// Drives the panel by taps, drags and keys, and compares three places that must agree: the panel's
// own widgets, the voices on the audio device and the values in PlayerPrefs. A test starts with
// StartFromHome; RestartGame then shows which values were really stored.
class SettingsPanelTest : public HudTest {
protected:
    /// Opens "Home" as the executable does and runs until the play scene shows its level and
    /// the music has faded in.
    void StartFromHome() {
        ASSERT_TRUE(vel::SceneManager::LoadScene("Home"));
        Run(1.0 / 60);
        // Lets the analytics check answer before start-up's second frame reports to it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(RunUntilPlaying());
    }
    // Waits at most 60 frames, about one second, for the level and its HUD, then lets the music's
    // fade-in pass so that volumes can be compared with their final mix. The loop can also end by
    // running out, so the scene and level are checked again for the result.
    bool RunUntilPlaying() {
        for (int i = 0; i < 60; ++i) {
            if (vel::SceneManager::GetActiveScene().name == "ModePlay" && !LevelManager::IsNull() &&
                levels().currentLevel && levels().uiPanelControl)
                break;
            Run(1.0 / 60);
        }
        Run(BackgroundMusic::kFadeInSeconds + 0.1);
        return vel::SceneManager::GetActiveScene().name == "ModePlay" && levels().currentLevel;
    }
    /// The restarted game needs the test's settings again, like the first one got them.
    void RestartGame() {
        // No player preference is written here, so a volume or option seen after the restart must
        // have been stored by the game before it. The asset root and analytics settings go in
        // before "Home" loads, because start-up uses them.
        Restart();
        engine().AddAssetRoot(FixtureRoot());
        vel::Settings::Current().Set("analyticsDependencyDelaySeconds", 0.0);
        vel::Settings::Current().Set("analyticsDependencyStatus", "Available");
        StartFromHome();
    }

    SettingsPanel& panel() { return *hud().settingsPanel; }
    // Paths here start below the card, so "Title" means "SettingsPanel/Card/Title"; Tap and Shown
    // take the full path instead.
    vel::GameObject& PanelPart(const std::string& path) { return Part("SettingsPanel/Card/" + path); }
    SettingsPanelSlider& Slider(const std::string& name) { return *PanelPart(name).GetComponent<SettingsPanelSlider>(); }

    /// Drags the slider's knob to `value`, frame by frame, calling `eachFrame` after every frame.
    void DragSlider(const std::string& name, float value, const std::function<void()>& eachFrame = {}) {
        // The value becomes a share of the track's width on screen: with a track starting at x =
        // 200 and 300 wide, 0.3 ends the drag at 200 + 0.3 * 300 = 290. The height stays that of
        // the knob.
        vel::Rect track = vel::ComputeLayout(PanelPart(name + "/Track")).ScreenBounds();
        vel::Vector2 from = CentreOf(PanelPart(name + "/Track/Knob"));
        auto script = std::make_shared<vel::ScriptedInput>();
        script->Drag(from, {track.x + value * track.width, from.y}, 12);
        engine().input().Play(script);
        // Runs a few frames more than the 12 given to the drag, so that it has ended before the
        // caller reads the slider. `eachFrame` is therefore called 16 times.
        for (int i = 0; i < 16; ++i) {
            Run(1.0 / 60);
            if (eachFrame) eachFrame();
        }
    }
    void PressEscape() {
        auto script = std::make_shared<vel::ScriptedInput>();
        script->Key(vel::KeyCode::Escape);
        engine().input().Play(script);
        Run(3.0 / 60);
    }

    /// The one music object's voice on the audio device.
    vel::VoiceState MusicVoice() {
        EXPECT_EQ(SoundManager::musicAudio().size(), 1u);
        // The check above does not stop the test, so an empty map is handled here. A volume of -1
        // can match no expected volume, so the caller's comparison fails too.
        if (SoundManager::musicAudio().empty()) return {.volume = -1};
        return Voice(*SoundManager::musicAudio().begin()->second);
    }
    vel::VoiceState Voice(const Audio& audio) {
        vel::AudioSource* source = audio.AudioSource();
        // A missing source and a voice unknown to the device both end as an empty state, reported
        // once below.
        auto state = source ? vel::AudioSystem::Current().device().State(source->voice()) : std::nullopt;
        EXPECT_TRUE(state) << "no voice on the audio device";
        return state.value_or(vel::VoiceState{.volume = -1});
    }
    /// Plays the "Wrong" effect now and gives its voice's volume once the device has it (an
    /// effect reaches the device at its mixed volume on its second frame).
    float NextEffectVolume() {
        SoundManager::PlaySound(Korvel::Sound::SoundName::Wrong);
        Run(2.0 / 60);
        // The effect was started by name, but the playing object is looked up by its clip, so the
        // clip is loaded here to search with.
        auto clip = vel::AudioSystem::Current().LoadClip("Sounds/Wrong");
        Audio* effect = SoundManager::GetAudio(Korvel::Sound::AudioType::Sound, false, clip);
        EXPECT_TRUE(effect);
        return effect ? Voice(*effect).volume : -1;
    }
    std::string Caption() { return Part("TopBar/Caption").GetComponent<vel::Label>()->text; }
};

TEST_F(SettingsPanelTest, TheGearStopsTheLevelAndTheVolumesSetThereHoldAfterARestart) {
    StartFromHome();
    vel::GameObject& box = engine().CreateObject("Box");
    box.AddComponent<DragObject2>();
    box.transform().set_position({0, 0, 0});
    // The same gesture is made with the panel open and later closed. The second run proves that it
    // does hit the box, so the first cannot pass merely by missing it.
    auto dragOnTheLevel = [&] {
        auto script = std::make_shared<vel::ScriptedInput>();
        script->Drag({360, 640}, {160, 340}, 10);
        engine().input().Play(script);
        Run(0.3);
    };

    Tap("TopBar/Settings");
    ASSERT_TRUE(panel().isOpen());
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_EQ(Events("button_click_settings_button").size(), 1u);
    EXPECT_EQ(vel::Time::timeScale(), 0);
    // Taken after the panel has opened, so only frames with the level stopped lie between these
    // values and the next checks.
    const double scaled = engine().time().scaledTime, real = engine().time().realtime;
    dragOnTheLevel();
    // Compared exactly: with a time scale of 0 the frames must add nothing at all, while real time
    // goes on.
    EXPECT_EQ(engine().time().scaledTime, scaled) << "the level's time stands while the panel is open";
    EXPECT_GT(engine().time().realtime, real + 0.2);
    EXPECT_NEAR(box.transform().position().x, 0, 1e-4) << "the drag behind the panel moved the level";
    EXPECT_NEAR(box.transform().position().y, 0, 1e-4);
    // A retry raises the game count, so an unchanged count shows that the tap did not get through.
    const std::int32_t games = record().gameCount;
    Tap("Retry");  // where the retry button is, under the card's corner
    EXPECT_EQ(record().gameCount, games);
    EXPECT_TRUE(Events("button_click_gameplay_retry_button").empty()) << "a press reached the HUD behind the panel";
    ASSERT_TRUE(panel().isOpen());

    // The music follows the knob the frame it moves.
    int framesChecked = 0;
    DragSlider("MusicSlider", 0.3f, [&] {
        // Compared with the slider's value in this very frame, not with the drag's target, so a
        // voice lagging one frame behind the knob fails.
        EXPECT_NEAR(MusicVoice().volume, BackgroundMusic::kVolume * Slider("MusicSlider").value(), 1e-5);
        ++framesChecked;
    });
    // Guards the checks inside the callback, which would pass silently if it were never called.
    EXPECT_EQ(framesChecked, 16);
    // The knob is placed by screen position, so it lands near 0.3 and not exactly on it.
    EXPECT_NEAR(Slider("MusicSlider").value(), 0.3f, 2e-3);
    DragSlider("SoundSlider", 0.6f);
    EXPECT_NEAR(SoundManager::GlobalSoundsVolume(), 0.6f, 2e-3);
    Tap("SettingsPanel/Card/SoundMute");
    EXPECT_TRUE(panel().soundMuted());
    EXPECT_TRUE(Shown("SettingsPanel/Card/SoundMute/Cross"));
    EXPECT_FALSE(Shown("SettingsPanel/Card/SoundMute/Waves"));
    EXPECT_NEAR(Slider("SoundSlider").value(), 0.6f, 2e-3) << "muting keeps the slider where it was";
    // Keeps the value the drag really reached, which allows much tighter comparisons after the
    // restart than the nominal 0.3 would.
    const float music = Slider("MusicSlider").value();

    Tap("SettingsPanel/Card/Close");
    EXPECT_FALSE(panel().isOpen());
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_EQ(vel::Time::timeScale(), 1);
    Run(0.2);
    // 0.2 seconds were run, so a gain of more than 0.1 shows the level's clock moving again.
    EXPECT_GT(engine().time().scaledTime, scaled + 0.1);
    EXPECT_FLOAT_EQ(NextEffectVolume(), 0);
    EXPECT_NEAR(MusicVoice().volume, BackgroundMusic::kVolume * music, 1e-5);
    dragOnTheLevel();
    EXPECT_LT(box.transform().position().x, -1) << "with the panel closed the same drag moves the level";

    RestartGame();
    EXPECT_NEAR(MusicVoice().volume, BackgroundMusic::kVolume * music, 1e-5);
    // The stored effects volume is 0 while the slider below still shows 0.6: the value from before
    // the mute is kept apart from the volume in force, and both must outlive the restart.
    EXPECT_FLOAT_EQ(SoundManager::GlobalSoundsVolume(), 0);
    EXPECT_FLOAT_EQ(NextEffectVolume(), 0);
    Tap("TopBar/Settings");
    ASSERT_TRUE(panel().isOpen());
    EXPECT_NEAR(Slider("MusicSlider").value(), music, 1e-6);
    EXPECT_TRUE(panel().soundMuted());
    EXPECT_NEAR(Slider("SoundSlider").value(), 0.6f, 2e-3);
    Tap("SettingsPanel/Card/SoundMute");
    EXPECT_FALSE(panel().soundMuted());
    EXPECT_NEAR(SoundManager::GlobalSoundsVolume(), 0.6f, 2e-3) << "unmuting brings back the last value";
    Tap("SettingsPanel/Card/Close");
    EXPECT_NEAR(NextEffectVolume(), SoundManager::GlobalSoundsVolume(), 1e-5);
    // The key exists only while the channel is muted; unmuting removes it.
    EXPECT_FALSE(vel::PlayerPrefs::HasKey(SettingsPanel::kSoundMutedKey));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SettingsPanelTest, MutingTheMusicSilencesItsVoiceAndMovingItsSliderBringsItBack) {
    // A kept value beside music that sounds is left from elsewhere: the music is not muted.
    vel::PlayerPrefs::SetFloat("VolumeMusic", 0.7f);
    vel::PlayerPrefs::SetFloat(SettingsPanel::kMusicMutedKey, 0.4f);
    StartFromHome();
    Tap("TopBar/Settings");
    // The stored volume of 0.7 is above zero, so it wins over the kept 0.4: opening the panel
    // shows 0.7 and drops the leftover key.
    EXPECT_FALSE(panel().musicMuted());
    EXPECT_NEAR(Slider("MusicSlider").value(), 0.7f, 1e-6);
    EXPECT_FALSE(vel::PlayerPrefs::HasKey(SettingsPanel::kMusicMutedKey));
    DragSlider("MusicSlider", 0.5f);
    const float half = Slider("MusicSlider").value();
    ASSERT_NEAR(MusicVoice().volume, BackgroundMusic::kVolume * half, 1e-5);

    Tap("SettingsPanel/Card/MusicMute");
    EXPECT_FLOAT_EQ(MusicVoice().volume, 0);
    EXPECT_TRUE(MusicVoice().loop) << "a muted loop keeps its place";
    // A mute is stored as two values: the volume in force becomes 0, and the value to return to,
    // here about 0.5, goes under the muted key.
    EXPECT_FLOAT_EQ(vel::PlayerPrefs::GetFloat("VolumeMusic", -1), 0);
    EXPECT_FLOAT_EQ(vel::PlayerPrefs::GetFloat(SettingsPanel::kMusicMutedKey, -1), half);
    Tap("SettingsPanel/Card/MusicMute");
    EXPECT_NEAR(MusicVoice().volume, BackgroundMusic::kVolume * half, 1e-5);
    EXPECT_FALSE(vel::PlayerPrefs::HasKey(SettingsPanel::kMusicMutedKey));

    // Moving the slider of a muted channel unmutes it at the new value.
    Tap("SettingsPanel/Card/MusicMute");
    DragSlider("MusicSlider", 0.8f);
    EXPECT_FALSE(panel().musicMuted());
    EXPECT_NEAR(MusicVoice().volume, BackgroundMusic::kVolume * Slider("MusicSlider").value(), 1e-5);
    EXPECT_NEAR(Slider("MusicSlider").value(), 0.8f, 2e-3);
    // The new value replaces the kept one, so the key must go here as well, just as after a second
    // tap on the mute.
    EXPECT_FALSE(vel::PlayerPrefs::HasKey(SettingsPanel::kMusicMutedKey));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SettingsPanelTest, ALanguagePickedInThePanelComesBackAtTheSameLevelWithTheSameCoins) {
    // Fixes the starting language, which the first step expects without tapping anything.
    vel::PlayerPrefs::SetString("LanguageSetting", "English");
    StartFromHome();
    SetCoins(250);
    const std::int32_t saved = record().gameCount;
    Tap("Retry");  // one more game, counted but not saved
    Run(1.0);
    const std::int32_t level = record().currentLevel;
    // Not constant: each reload below counts one more game, and the next step starts from that
    // number.
    std::int32_t games = record().gameCount;
    ASSERT_EQ(games, saved + 1);

    struct Step {
        const char* button;  // the language's button in the panel
        const char* culture;
        const char* picture;
    };
    // The empty button name in the first step means no language is tapped: it checks the panel as
    // the game started, with no reload.
    const Step steps[] = {{"", "en", "settings-panel-en.png"},
                          {"Japanese", "ja", "settings-panel-ja.png"},
                          {"Thai", "th", "settings-panel-th.png"},
                          {"Russian", "ru", "settings-panel-ru.png"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.culture);
        if (*step.button) {
            Tap("SettingsPanel/Card/Languages/" + std::string(step.button));
            // Checked right after the tap, before the wait for the reloaded scene could hide a
            // clock that was left stopped.
            EXPECT_EQ(vel::Time::timeScale(), 1) << "the panel closed before the reload";
            ASSERT_TRUE(RunUntilPlaying());
            EXPECT_EQ(vel::PlayerPrefs::GetString("LanguageSetting"), step.button);
            EXPECT_EQ(record().currentLevel, level);
            EXPECT_EQ(Coins(), 250);
            // The reload saved the live record first: this level load counts on from the unsaved count.
            EXPECT_EQ(record().gameCount, games + 1);
            games = record().gameCount;
        }
        auto& localization = Korvel::Localization::Localization::Current();
        EXPECT_EQ(localization.localCultureInfo().name(), step.culture);
        EXPECT_EQ(Caption(), localization.Get("localize", "level") + " 1");

        // The panel stays open at the end of the step, because the next step taps its language
        // button inside it.
        Tap("TopBar/Settings");
        ASSERT_TRUE(panel().isOpen());
        int marked = 0;
        for (const Language& language : GameManager::Instance()->systemLanguages) {
            // Buttons are found by the system language's name, such as "Japanese", while their
            // label shows the language's own display name.
            auto& button = *PanelPart("Languages/" + std::string(SystemLanguageName(language.systemLanguage)))
                                .GetComponent<UIButtonLanguage>();
            EXPECT_EQ(button.textLabel->text, language.name);
            // A marked button is recognised by the picture it shows. Counting them catches an old
            // mark left behind as well as a missing one.
            if (button.buttonImage->sprite.path == button.select.path) {
                ++marked;
                EXPECT_TRUE(button.IsSelected()) << language.name;
            }
        }
        EXPECT_EQ(marked, 1) << "the current language, and only it, is marked";
        EXPECT_EQ(PanelPart("Title").GetComponent<vel::Label>()->text, localization.Get("localize", "settings_title"));
        Shot(step.picture);
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SettingsPanelTest, TextSizeAndCalmerMotionApplyAtOnceAndAreKeptAfterARestart) {
    StartFromHome();
    Tap("TopBar/Settings");
    // Reads the picture anew on each call, so the same expression can be checked before and after
    // a tap.
    auto sprite = [this](const char* path) { return PanelPart(path).GetComponent<vel::Image>()->sprite.path; };
    EXPECT_EQ(sprite("TextNormal"), panel().choiceOn.path);
    EXPECT_EQ(sprite("TextLarge"), panel().choiceOff.path);
    EXPECT_EQ(sprite("CalmSwitch"), panel().switchOff.path);

    Tap("SettingsPanel/Card/TextLarge");
    EXPECT_TRUE(DisplayOptions::LargeText());
    EXPECT_FLOAT_EQ(vel::UiSystem::Current().labelTextScale, DisplayOptions::kLargeTextScale) << "applied while open";
    // The two text sizes exclude each other: choosing one must also take the mark off the other.
    EXPECT_EQ(sprite("TextNormal"), panel().choiceOff.path);
    EXPECT_EQ(sprite("TextLarge"), panel().choiceOn.path);
    Tap("SettingsPanel/Card/CalmSwitch");
    EXPECT_TRUE(DisplayOptions::CalmMotion());
    EXPECT_EQ(sprite("CalmSwitch"), panel().switchOn.path);
    // The switch shows its state twice, by its picture and by the knob's place, and both must
    // change.
    EXPECT_FLOAT_EQ(PanelPart("CalmSwitch/Knob").GetComponent<vel::UiRect>()->anchoredPosition.x, panel().knobOnX);
    Shot("settings-panel-large-text.png");
    Tap("SettingsPanel/Card/Close");

    RestartGame();
    EXPECT_TRUE(DisplayOptions::LargeText());
    EXPECT_TRUE(DisplayOptions::CalmMotion());
    EXPECT_FLOAT_EQ(vel::UiSystem::Current().labelTextScale, DisplayOptions::kLargeTextScale);
    Tap("TopBar/Settings");
    EXPECT_EQ(sprite("TextLarge"), panel().choiceOn.path);
    // Turns both options off again in the restarted game, so the way back is tested from stored
    // values and not only from ones set in the same run.
    Tap("SettingsPanel/Card/TextNormal");
    Tap("SettingsPanel/Card/CalmSwitch");
    EXPECT_FALSE(DisplayOptions::LargeText());
    EXPECT_FALSE(DisplayOptions::CalmMotion());
    EXPECT_FLOAT_EQ(vel::UiSystem::Current().labelTextScale, 1);
    EXPECT_FLOAT_EQ(PanelPart("CalmSwitch/Knob").GetComponent<vel::UiRect>()->anchoredPosition.x, panel().knobOffX);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SettingsPanelTest, EscapeClosesTheTopmostPanelOrPopupAndWithNoneOpenOpensTheSettings) {
    StartFromHome();
    Shot("settings-hud-gear.png");
    // One row of the table: `open` brings up a panel or popup, Escape is pressed once, and the
    // other fields tell what must hold afterwards.
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<bool()> stillOpen;  // what Escape should have closed; null when nothing
        bool settingsAfter;
    };
    // Returns a check to be run later: the object is looked up when the check is called, after
    // Escape, and not while the table is built.
    auto active = [this](const char* path) { return [this, path] { return Part(path).activeSelf(); }; };
    const Case cases[] = {
        {"nothing open", [] {}, nullptr, true},
        {"the settings", [this] { Tap("TopBar/Settings"); }, nullptr, false},
        {"the settings over the hint card",
         [this] {
             Part("HintPanel").SetActive(true);
             Tap("TopBar/Settings");
         },
         nullptr, false},
        {"the hint card", [this] { Part("HintPanel").SetActive(true); }, active("HintPanel"), false},
        {"the shop", [this] { Tap("TopBar/Coins"); }, active("ShopWindow"), false},
        {"the rating popup", [this] { Part("RatePopup").SetActive(true); }, active("RatePopup"), false},
        {"the debug panel",
         [this] {
             // The debug panel opens only by repeated taps on its area.
             for (int i = 0; i < 5; ++i) Tap("TopBar/DebugArea");
         },
         active("Cheat"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        Run(0.3);
        // Read before the key press, since Escape may change it, and needed below to tell which
        // cases had the settings on top.
        const bool settingsBefore = panel().isOpen();
        PressEscape();
        // Cases without a check leave this empty, and calling an empty function would throw.
        if (c.stillOpen) {
            EXPECT_FALSE(c.stillOpen());
        }
        EXPECT_EQ(panel().isOpen(), c.settingsAfter);
        // The clock must follow the panel: stopped if Escape opened the settings, running if it
        // closed them or closed something else.
        EXPECT_EQ(vel::Time::timeScale(), c.settingsAfter ? 0 : 1);
        if (settingsBefore) {
            // The case's title is also data here: "the settings over the hint card" contains
            // "hint", so the card must still be shown, while for "the settings" it must not.
            // Renaming a case can change what is expected.
            EXPECT_EQ(Shown("HintPanel"), std::string(c.what).find("hint") != std::string::npos) << "only the settings close";
        }
        // Puts the HUD back for the next case: the first case ends with the settings open, and the
        // one over the hint card leaves that card showing.
        if (panel().isOpen()) panel().Close();
        Part("HintPanel").SetActive(false);
        Run(0.5);
    }

    // The end-of-level window waits for its own buttons: Escape neither closes it nor opens the settings.
    window().SetDialogType(true);
    window().gameObject().SetActive(true);
    Run(0.3);
    PressEscape();
    EXPECT_TRUE(window().gameObject().activeSelf());
    EXPECT_FALSE(panel().isOpen());
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace play_test
