/*
 * Copies the interface culture's name into the labels of the bubble's tree each time the bubble is
 * enabled. It does not watch for changes: a language switched while the bubble is showing reaches
 * the labels at the next enabling or FollowLanguage call.
 */
#include "levels/SpeechBubble.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/text/TextLanguage.h"
#include "platform/ui/Label.h"
#include "screens/Localization.h"

VEL_REGISTER_COMPONENT(SpeechBubble);

void SpeechBubble::OnEnable() { FollowLanguage(); }

void SpeechBubble::FollowLanguage() {
    const std::string culture = Korvel::Localization::Localization::Current().localCultureInfo().name();
    if (!vel::FindTextLanguage(culture)) return;  // an unknown culture keeps the template's faces
    gameObject().VisitTree(true, [&culture](vel::GameObject& o) {
        for (vel::Label* label : o.GetComponents<vel::Label>()) label->language = culture;
        return true;
    });
}
