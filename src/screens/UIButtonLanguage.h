#pragma once
// One button of the language list: shows its language's name in that language's script, looks
// selected when its language is the current one, and on a click stores the choice in
// "LanguageSetting" and reloads "Home", whose start-up applies it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "screens/SystemLanguage.h"

class UIButtonLanguage : public vel::Component {
public:
    /// The preference that keeps the player's choice: the name of a SystemLanguage value.
    static constexpr const char* kLanguageSetting = "LanguageSetting";
    /// Suffix of the click's "button_click_" event.
    static constexpr const char* LANGUAGE_BUTTON = "language_button";

    vel::AssetPath nonSelect;
    vel::AssetPath select;
    vel::Ref<vel::Image> buttonImage;
    vel::Ref<vel::Label> textLabel;
    SystemLanguage systemLanguage = SystemLanguage::English;

    /// Called by the HUD when it builds the list: the display name and the device language.
    void Init(const std::string& nameLanguage, SystemLanguage language);
    /// Names a freshly made button after its language and puts it in cell `index` of a grid that
    /// fills `columns` cells a row from the top left. Shared by every language list.
    static void PlaceInGrid(vel::GameObject& button, SystemLanguage language, int index, int columns,
                            vel::Vector2 cell);
    /// Bound to the button: sound, report, then the culture, the stored choice and "Home".
    /// The current language changes nothing in the localization but is stored and reloads too.
    void Click();

    const std::string& nameLanguage() const { return _nameLanguage; }
    /// Whether the game manager's localization is in this button's language.
    bool IsSelected() const;

    void OnEnable() override;
    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void Refresh();

    std::string _nameLanguage;
};
