/*
 * Lets the player change volumes, text size, calmer motion and language while scaled time is
 * stopped. Open reads both channels from the sound service, and each control then follows one
 * path: change the state, apply it, and call Refresh to redraw the widgets. Volumes live in music_
 * and sound_ while the panel is open, whereas the display choices are read from DisplayOptions at
 * each redraw. Every way out runs End, which restores the time scale and saves the preferences
 * once per opening.
 */
#include "screens/SettingsPanel.h"

#include <algorithm>

#include "frame/GameManager.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/assets/Template.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "screens/DisplayOptions.h"
#include "screens/SaveFailedNotice.h"
#include "screens/SoundManager.h"
#include "screens/SystemLanguage.h"
#include "screens/UIButtonLanguage.h"

VEL_REGISTER_COMPONENT(SettingsPanel);

using Korvel::Sound::SoundManager;

namespace {

void ClickSound() { SoundManager::PlaySound(Korvel::Sound::SoundName::SoundButton); }

// Optional parts of the panel may be unset; those are passed over silently.
void SetShown(const vel::Ref<vel::GameObject>& object, bool shown) {
    if (vel::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void SettingsPanel::Fields(vel::FieldVisitor& f) {
    f("musicSlider", musicSlider)("soundSlider", soundSlider)("musicMute", musicMute)("soundMute", soundMute);
    f("musicWaves", musicWaves)("musicCross", musicCross)("soundWaves", soundWaves)("soundCross", soundCross);
    f("unmutedSprite", unmutedSprite)("mutedSprite", mutedSprite);
    f("languageButton", languageButton)("languageParent", languageParent);
    f("languageColumns", languageColumns)("languageCell", languageCell);
    f("textNormal", textNormal)("textLarge", textLarge)("choiceOn", choiceOn)("choiceOff", choiceOff);
    f("calmSwitch", calmSwitch)("calmKnob", calmKnob)("switchOn", switchOn)("switchOff", switchOff);
    f("knobOffX", knobOffX)("knobOnX", knobOnX);
}

void SettingsPanel::Methods(vel::MethodVisitor& m) {
    m("Open", [this] { Open(); });
    m("Close", [this] { Close(); });
    m("ToggleMusicMute", [this] { ToggleMusicMute(); });
    m("ToggleSoundMute", [this] { ToggleSoundMute(); });
    m("SetTextNormal", [this] { SetTextNormal(); });
    m("SetTextLarge", [this] { SetTextLarge(); });
    m("ToggleCalmMotion", [this] { ToggleCalmMotion(); });
}

// ---------------------------------------------------------------- opening and closing

void SettingsPanel::Open() {
    // A second Open would store the stopped time scale, 0, as the one to restore, and closing
    // would then leave the level frozen.
    if (open_) return;
    open_ = true;
    timeScaleBefore_ = vel::Time::timeScale();
    vel::Time::set_timeScale(0);
    // Read afresh at each opening, so a volume changed elsewhere since the last one is picked up.
    music_ = Read(kMusicMutedKey, SoundManager::GlobalMusicVolume());
    sound_ = Read(kSoundMutedKey, SoundManager::GlobalSoundsVolume());
    gameObject().SetActive(true);
    Prepare();
    Refresh();
}

void SettingsPanel::Close() {
    if (!open_) return;
    ClickSound();
    // End runs before the object is deactivated. It clears open_, so the OnDisable that follows
    // finds nothing left to do.
    End();
    gameObject().SetActive(false);
}

void SettingsPanel::End() {
    // Close, ChooseLanguage, OnDisable and OnDestroy can all arrive here for the same showing;
    // open_ lets only the first one through, so a later call cannot overwrite a time scale set in
    // between.
    if (!open_) return;
    open_ = false;
    // Puts back the scale found at opening, not a plain 1: a level running at 0.5 goes on at 0.5.
    vel::Time::set_timeScale(timeScaleBefore_);
    // A failed write does not keep the panel open; the player is told through the notice, and the
    // values already applied stay in effect for this run.
    if (!vel::PlayerPrefs::Save()) {
        vel::Log::Errorf("{}: the sound and display settings could not be written to disk", Describe());
        SaveFailedNotice::Notify();
    }
}

// Taken away while open (a scene load): the level's time must not stay stopped.
void SettingsPanel::OnDisable() { End(); }
void SettingsPanel::OnDestroy() { End(); }

void SettingsPanel::Prepare() {
    if (built_) return;
    // Set before the work, so the listeners are added once and a missing field is logged at the
    // first opening only.
    built_ = true;
    if (SettingsPanelSlider* slider = musicSlider.get())
        slider->onValueChanged.AddListener([this](float v) { SetMusic(v); });
    else
        vel::Log::Errorf("{}: field 'musicSlider' is not set; the music volume cannot be changed here", Describe());
    if (SettingsPanelSlider* slider = soundSlider.get())
        slider->onValueChanged.AddListener([this](float v) { SetSound(v); });
    else
        vel::Log::Errorf("{}: field 'soundSlider' is not set; the effects volume cannot be changed here", Describe());
    BuildLanguageButtons();
}

// ---------------------------------------------------------------- volumes

SettingsPanel::Channel SettingsPanel::Read(const char* mutedKey, float current) {
    // Muted means silent now with a value kept; a kept value beside a sounding channel is stale.
    if (vel::PlayerPrefs::HasKey(mutedKey)) {
        // With 0.6 under the muted key and a current volume of 0, the channel comes back muted and
        // its slider shows the kept volume.
        if (current <= 0) return {SoundManager::VolumeFromPreference(vel::PlayerPrefs::GetFloat(mutedKey, 1)), true};
        // With 0.6 kept but a current volume of 0.4, the key is dropped and the channel reads as
        // 0.4, not muted.
        vel::PlayerPrefs::DeleteKey(mutedKey);
    }
    return {current, false};
}

// Called by the slider's listener. A channel muted at 0.6 whose slider is moved to 0.3 becomes
// {0.3, not muted}: the muted key is deleted and 0.3 goes to the sound service.
void SettingsPanel::SetMusic(float value) {
    // Moving the slider of a muted channel is asking to hear it.
    music_ = {value, false};
    ApplyMusic();
    Refresh();
}

void SettingsPanel::SetSound(float value) {
    sound_ = {value, false};
    ApplySound();
    Refresh();
}

void SettingsPanel::ToggleMusicMute() {
    ClickSound();
    // Only the flag flips; the value stays in the channel, which is how unmuting finds the earlier
    // volume again.
    music_.muted = !music_.muted;
    ApplyMusic();
    Refresh();
}

void SettingsPanel::ToggleSoundMute() {
    sound_.muted = !sound_.muted;
    ApplySound();
    // After the change: a click while unmuting is heard, while muting it is not.
    ClickSound();
    Refresh();
}

// Keeps the muted key and the live volume in step. Muting at 0.6 stores 0.6 under the key and
// sends 0; unmuting deletes the key and sends 0.6. Nothing is forced to disk here, as End does
// that.
void SettingsPanel::ApplyMusic() {
    if (music_.muted) vel::PlayerPrefs::SetFloat(kMusicMutedKey, music_.value);
    else vel::PlayerPrefs::DeleteKey(kMusicMutedKey);
    SoundManager::SetGlobalMusicVolume(music_.muted ? 0 : music_.value);
}

void SettingsPanel::ApplySound() {
    if (sound_.muted) vel::PlayerPrefs::SetFloat(kSoundMutedKey, sound_.value);
    else vel::PlayerPrefs::DeleteKey(kSoundMutedKey);
    SoundManager::SetGlobalSoundsVolume(sound_.muted ? 0 : sound_.value);
}

// Redraws every control from the current state, so handlers need not know which widgets depend on
// what they changed. Each widget is tested, and a panel without some of them still works.
void SettingsPanel::Refresh() {
    // Set without notifying: SetMusic itself calls Refresh, so a notifying setter would run the
    // listener again, and after a mute it would unmute the channel at once. The slider shows the
    // kept value even while muted.
    if (SettingsPanelSlider* slider = musicSlider.get()) slider->SetValueWithoutNotify(music_.value);
    if (SettingsPanelSlider* slider = soundSlider.get()) slider->SetValueWithoutNotify(sound_.value);
    if (vel::Image* face = musicMute.get()) face->sprite = music_.muted ? mutedSprite : unmutedSprite;
    if (vel::Image* face = soundMute.get()) face->sprite = sound_.muted ? mutedSprite : unmutedSprite;
    SetShown(musicWaves, !music_.muted);
    SetShown(musicCross, music_.muted);
    SetShown(soundWaves, !sound_.muted);
    SetShown(soundCross, sound_.muted);
    // One flag drives both faces, so exactly one of the two sizes can look chosen.
    const bool large = DisplayOptions::LargeText();
    if (vel::Image* face = textNormal.get()) face->sprite = large ? choiceOff : choiceOn;
    if (vel::Image* face = textLarge.get()) face->sprite = large ? choiceOn : choiceOff;
    const bool calm = DisplayOptions::CalmMotion();
    if (vel::Image* face = calmSwitch.get()) face->sprite = calm ? switchOn : switchOff;
    if (vel::UiRect* knob = calmKnob.get()) knob->anchoredPosition.x = calm ? knobOnX : knobOffX;
}

// ---------------------------------------------------------------- display

void SettingsPanel::SetTextNormal() {
    ClickSound();
    DisplayOptions::SetLargeText(false);
    Refresh();
}

void SettingsPanel::SetTextLarge() {
    ClickSound();
    DisplayOptions::SetLargeText(true);
    Refresh();
}

void SettingsPanel::ToggleCalmMotion() {
    ClickSound();
    // The new state is the opposite of the stored option; the panel holds no copy that could drift
    // from it.
    DisplayOptions::SetCalmMotion(!DisplayOptions::CalmMotion());
    Refresh();
}

// ---------------------------------------------------------------- languages

void SettingsPanel::BuildLanguageButtons() {
    GameManager* game = GameManager::Instance();
    vel::GameObject* parent = languageParent.get();
    vel::GameObject* prototype = languageButton.get();
    if (!game || !parent || !prototype) {
        // Names only the first missing piece, in the order parent, prototype, game manager. The
        // rest of the panel keeps working.
        vel::Log::Errorf("{}: {} is not set; the panel has no language list", Describe(),
                         !parent ? "field 'languageParent'" : !prototype ? "field 'languageButton'" : "the game manager");
        return;
    }
    int index = 0;
    for (const Language& language : game->systemLanguages) {
        vel::GameObject* made = vel::Instantiate(*prototype, &parent->transform());
        if (!made) return;
        UIButtonLanguage::PlaceInGrid(*made, language.systemLanguage, index++, languageColumns, languageCell);
        auto* button = made->GetComponent<UIButtonLanguage>();
        auto* click = made->GetComponent<vel::Button>();
        // Both components come from the shared prototype, so a copy lacking one means the others
        // would too, and the loop stops here.
        if (!button || !click) {
            vel::Log::Errorf("{}: the language button '{}' needs a vel.Button and a UIButtonLanguage", Describe(),
                             prototype->name());
            return;
        }
        button->Init(language.name, language.systemLanguage);
        // The listener holds a Ref and checks it at the click, so a button destroyed in the
        // meantime is ignored instead of being reached through a stale pointer.
        vel::Ref<UIButtonLanguage> ref(button);
        click->onClick.AddListener([this, ref] {
            if (UIButtonLanguage* b = ref.get()) ChooseLanguage(*b);
        });
        // The copy starts inactive like its prototype and is shown only after it is placed, filled
        // in and connected.
        made->SetActive(true);
    }
}

void SettingsPanel::ChooseLanguage(UIButtonLanguage& button) {
    // The language button plays the click; the panel closes silently so the choice is heard once.
    End();
    gameObject().SetActive(false);
    button.Click();
}
