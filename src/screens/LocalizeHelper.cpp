/*
 * Fills one text on a scene object with the string for its category and key. Start finds a
 * TextTarget, a getter and setter pair, through the finder kept in the engine's statics or else
 * through the object's label, and then Localize does the lookup and writes the result. OnEnable
 * repeats only the Localize step, so a text hidden during a change of culture catches up when it
 * is shown again.
 */
#include "screens/LocalizeHelper.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/Label.h"
#include "screens/Localization.h"
#include "screens/TextCase.h"

VEL_REGISTER_COMPONENT(LocalizeHelper);

namespace {

struct LocalizeHelperStatics {
    TextTargetFinder finder;
};

/// The UI label of the object: what a helper drives unless another finder was set.
std::optional<TextTarget> FindLabel(vel::GameObject& object) {
    // The closures hold a Ref, not the raw pointer, and test it on each call: once the label is
    // gone, reading gives "" and writing does nothing.
    vel::Label* found = object.GetComponent<vel::Label>();
    if (!found) return std::nullopt;
    vel::Ref<vel::Label> label(found);
    return TextTarget{[label] { return label ? label->text : std::string(); },
                      [label](const std::string& text) {
                          if (vel::Label* l = label.get()) l->text = text;
                      }};
}

}  // namespace

// Affects helpers that start later; one that already holds a target keeps it.
void LocalizeHelper::SetTextFinder(TextTargetFinder finder) {
    vel::Engine::Current().Static<LocalizeHelperStatics>().finder = std::move(finder);
}

void LocalizeHelper::Start() {
    // A target given through SetTextTarget before Start wins, and the finder is then not asked.
    if (!text_) {
        const auto& finder = engine().Static<LocalizeHelperStatics>().finder;
        text_ = finder ? finder(gameObject()) : FindLabel(gameObject());
        if (!text_) vel::Log::Warningf("{}: no text component to localize", Describe());
    }
    _mStarted = true;
    Localize();
}

void LocalizeHelper::OnEnable() {
    // Before Start there may be no target yet, so an earlier enable is left for Start to handle.
    if (_mStarted) Localize();
}

void LocalizeHelper::Fields(vel::FieldVisitor& f) {
    f("caseSelect", caseSelect);
    f("Key", Key);
    f("Category", Category);
}

void LocalizeHelper::Localize() {
    // The component's text is taken as the key once and stored. Later calls would otherwise read
    // back the translated text and look that up.
    if (Key.empty() && text_ && text_->get) Key = text_->get();
    if (Key.empty()) return;
    const std::string value = Korvel::Localization::Localization::Current().Get(Category, Key);
    if (!text_ || !text_->set) return;
    if (value.empty()) {
        // A missing text stays visible on screen: category "localize" with key "play" shows
        // "#localize_play". This returns before caseSelect is looked at.
        text_->set("#" + Category + "_" + Key);
        return;
    }
    switch (caseSelect) {
        case TextCaseComponent::None: text_->set(value); break;
        case TextCaseComponent::UpperCase: text_->set(ToUpperText(value)); break;
        case TextCaseComponent::LowerCase: text_->set(ToLowerText(value)); break;
        case TextCaseComponent::CamelCase: break;  // no camel-case rule yet: the label keeps its text
    }
}
