#pragma once
// The player's settings over the level: music and sound-effect volumes with a mute each, the
// language list and the display choices. While it is open the level's scaled time stands still
// and its modal canvas keeps every press from the level and the HUD behind it; the volumes act
// at once and reach the disk when it closes.
//
// A muted channel stores 0 under its volume key and keeps the slider's value under its muted
// key, so that unmuting (in this run or after a restart) brings the same volume back.
#include <cstdint>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "screens/SettingsPanelSlider.h"

class UIButtonLanguage;

class SettingsPanel : public vel::Component {
public:
    static constexpr const char* kMusicMutedKey = "VolumeMusicMuted";
    static constexpr const char* kSoundMutedKey = "VolumeSoundFxMuted";

    vel::Ref<SettingsPanelSlider> musicSlider, soundSlider;
    /// The mute buttons' faces: `unmutedSprite` or `mutedSprite`.
    vel::Ref<vel::Image> musicMute, soundMute;
    /// Shown while the channel sounds (the speaker's waves) and while it is muted (the cross).
    vel::Ref<vel::GameObject> musicWaves, musicCross, soundWaves, soundCross;
    vel::AssetPath unmutedSprite, mutedSprite;
    /// The language buttons are copies of this (inactive) one, laid out under `languageParent`
    /// in a grid from its top left corner.
    vel::Ref<vel::GameObject> languageButton;
    vel::Ref<vel::GameObject> languageParent;
    std::int32_t languageColumns = 3;
    vel::Vector2 languageCell{196, 80};
    /// The two text sizes; the chosen one shows `choiceOn`.
    vel::Ref<vel::Image> textNormal, textLarge;
    vel::AssetPath choiceOn, choiceOff;
    /// The calmer-motion switch: its face and its knob, at `knobOffX` or `knobOnX`.
    vel::Ref<vel::Image> calmSwitch;
    vel::Ref<vel::UiRect> calmKnob;
    vel::AssetPath switchOn, switchOff;
    float knobOffX = -28, knobOnX = 28;

    /// Stops the level's scaled time and shows the panel with the current settings.
    void Open();
    /// Restores the time scale it found, hides the panel and writes the preferences to disk.
    void Close();
    bool isOpen() const { return open_; }

    void ToggleMusicMute();
    void ToggleSoundMute();
    bool musicMuted() const { return music_.muted; }
    bool soundMuted() const { return sound_.muted; }
    void SetTextNormal();
    void SetTextLarge();
    void ToggleCalmMotion();

    void OnDisable() override;
    void OnDestroy() override;
    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    struct Channel {
        float value = 1;
        bool muted = false;
    };
    /// Reads the channel from the sound service and its muted key.
    static Channel Read(const char* mutedKey, float current);
    void SetMusic(float value);
    void SetSound(float value);
    void ApplyMusic();
    void ApplySound();
    void Refresh();
    /// Binds the controls and builds the language list, the first time the panel opens.
    void Prepare();
    void BuildLanguageButtons();
    void ChooseLanguage(UIButtonLanguage& button);
    /// Ends an open showing: time scale back, preferences written.
    void End();

    bool open_ = false;
    bool built_ = false;
    float timeScaleBefore_ = 1;
    Channel music_, sound_;
};
