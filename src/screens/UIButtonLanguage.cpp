/*
 * Draws one language choice and carries it out when clicked. Init and OnEnable both end in
 * Refresh, which works out the look from the game's localization instead of keeping a selected
 * flag. A click sets the culture, stores the language's name and loads the menu scene, in that
 * order. The game manager, its localization, the tracking and the widgets may each be missing, and
 * the remaining steps still run.
 */
#include "screens/UIButtonLanguage.h"

#include <algorithm>

#include "analytics/BaseTracking.h"
#include "frame/GameManager.h"
#include "frame/TypeScene.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"
#include "platform/text/TextLanguage.h"
#include "screens/Locale.h"
#include "screens/Localization.h"
#include "screens/SoundManager.h"

VEL_REGISTER_COMPONENT(UIButtonLanguage);

using Korvel::Localization::Locale;

namespace {

// Null both when there is no game manager and when it has no localization; callers treat the two
// alike.
Korvel::Localization::Localization* GameLocalization() {
    GameManager* game = GameManager::Instance();
    return game ? game->localization : nullptr;
}

}  // namespace

void UIButtonLanguage::Init(const std::string& nameLanguage, SystemLanguage language) {
    _nameLanguage = nameLanguage;
    systemLanguage = language;
    // A button that is already enabled gets no new OnEnable from this, so the new name and
    // language must be drawn here.
    Refresh();
}

// Compares cultures, so buttons of two languages that share a culture would both look selected.
// Without a localization no button does.
bool UIButtonLanguage::IsSelected() const {
    const Korvel::Localization::Localization* localization = GameLocalization();
    return localization && localization->localCultureInfo() == Locale::GetCultureInfoByLanguage(systemLanguage);
}

void UIButtonLanguage::OnEnable() { Refresh(); }

void UIButtonLanguage::Refresh() {
    // The image and the label are handled apart, so a button with only one of them still shows
    // that part.
    if (vel::Image* image = buttonImage.get()) image->sprite = IsSelected() ? select : nonSelect;
    if (vel::Label* label = textLabel.get()) {
        label->text = _nameLanguage;
        // Each name in its own script's faces: "简体中文" and "繁體中文" need different glyphs.
        const std::string culture = Locale::GetCultureInfoByLanguage(systemLanguage).name();
        // A culture the text system does not know leaves the label's present language in place.
        if (vel::FindTextLanguage(culture)) label->language = culture;
    }
}

void UIButtonLanguage::Click() {
    Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::SoundName::SoundButton);
    // Reporting is optional: with no tracking, or no firebase in it, the click goes on.
    if (BaseTracking* tracking = BaseTracking::Instance(); tracking && tracking->firebase())
        tracking->firebase()->ButtonClick(LANGUAGE_BUTTON);

    // A missing localization is logged but does not end the click, because the stored name below
    // can still take effect at a later start.
    if (Korvel::Localization::Localization* localization = GameLocalization())
        localization->set_localCultureInfo(Locale::GetCultureInfoByLanguage(systemLanguage));
    else
        vel::Log::Errorf("{}: the game manager has no localization yet; the choice applies when \"Home\" starts",
                         Describe());
    // Written through at once: the scene load that follows must find it.
    vel::PlayerPrefs::SetStringNow(kLanguageSetting, std::string(SystemLanguageName(systemLanguage)));
    // Comes last, once the culture and the stored name are in place. Without a game manager the
    // choice is still saved, but no scene is loaded.
    if (GameManager* game = GameManager::Instance()) game->LoadScene(TypeScene::MainMenu);
}

void UIButtonLanguage::Fields(vel::FieldVisitor& f) {
    f("nonSelect", nonSelect)("select", select)("buttonImage", buttonImage)("textLabel", textLabel);
    f("systemLanguage", systemLanguage)("_nameLanguage", _nameLanguage);
}

void UIButtonLanguage::Methods(vel::MethodVisitor& m) { m("Click", [this] { Click(); }); }

void UIButtonLanguage::PlaceInGrid(vel::GameObject& button, SystemLanguage language, int index, int columns,
                                   vel::Vector2 cell) {
    // Zero or negative columns count as one, which keeps the modulo and division below from
    // dividing by zero.
    const int perRow = std::max(1, columns);
    button.set_name(std::string(SystemLanguageName(language)));
    if (auto* rect = button.GetComponent<vel::UiRect>()) {
        // Anchors and pivot all sit at the parent's top left corner, so offsets count from there
        // and rows go down with negative y. With 3 columns and cells of 200 by 80, index 4 is
        // column 1, row 1, at (200, -80).
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
        rect->anchoredPosition = {static_cast<float>(index % perRow) * cell.x,
                                  -static_cast<float>(index / perRow) * cell.y};
    }
}
