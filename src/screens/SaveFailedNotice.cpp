/*
 * Shows a notice about a failed save. Notify is the entry point: it makes the notice from its
 * template when the engine's statics hold none, keeps it across scene loads and passes on to Show.
 * Show limits how often the notice appears, refreshes the text in the current language and starts
 * the timer that hides the panel.
 */
#include "screens/SaveFailedNotice.h"

#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/text/TextLanguage.h"
#include "screens/Localization.h"

VEL_REGISTER_COMPONENT(SaveFailedNotice);

namespace {
struct NoticeState {
    vel::Ref<SaveFailedNotice> notice;
};
}  // namespace

void SaveFailedNotice::Fields(vel::FieldVisitor& f) {
    f("text", text)("panel", panel)("showSeconds", showSeconds)("minIntervalSeconds", minIntervalSeconds);
}

SaveFailedNotice* SaveFailedNotice::Current() { return vel::Engine::Current().Static<NoticeState>().notice.get(); }

void SaveFailedNotice::Notify() {
    vel::Engine& engine = vel::Engine::Current();
    NoticeState& state = engine.Static<NoticeState>();
    // The Ref is tested rather than a flag, so a notice that has been destroyed is made anew by
    // the next call.
    if (!state.notice) {
        vel::GameObject* object = vel::Instantiate(kTemplate);
        SaveFailedNotice* notice = object ? object->GetComponentInChildren<SaveFailedNotice>(true) : nullptr;
        if (!notice) {
            vel::Log::Errorf("the notice template {} is missing: a failed save is only logged", kTemplate);
            return;
        }
        engine.DontDestroyOnLoad(*object);
        state.notice = vel::Ref<SaveFailedNotice>(notice);
    }
    state.notice->Show();
}

bool SaveFailedNotice::IsShowing() const { return panel && panel->activeSelf(); }

void SaveFailedNotice::Show() {
    const double now = engine().time().realtime;
    // With the default 60 seconds, a notice shown at 100 ignores a call at 130 and shows again at
    // 160. A refused call leaves lastShown_ alone, so frequent failures cannot push the next
    // showing back.
    if (lastShown_ && now - *lastShown_ < minIntervalSeconds) return;
    lastShown_ = now;
    if (vel::Label* label = text.get()) {
        auto& localization = Korvel::Localization::Localization::Current();
        label->text = localization.Get("localize", kTextKey);
        // Drawn with the faces and line breaks of the player's language (Thai has no spaces).
        const std::string culture = localization.localCultureInfo().name();
        // A culture the text system does not know leaves the label's language as it was.
        if (vel::FindTextLanguage(culture)) label->language = culture;
    }
    if (panel) panel->SetActive(true);
    // The timer of an earlier showing must go first, or it could hide this one early when
    // showSeconds exceeds the interval.
    hide_.Dispose();
    hide_ = vel::Observable::Timer(showSeconds, [this] { Hide(); }).AddTo(*this);
}

void SaveFailedNotice::Hide() {
    if (panel) panel->SetActive(false);
}
