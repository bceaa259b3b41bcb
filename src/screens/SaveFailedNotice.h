#pragma once
// The notice that tells the player a save of their record was refused: a strip across the top of
// the screen in the player's language, for a few seconds, at most once a minute however often
// saves fail. It lives on its own interface layer above every scene, so it works on any of them.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/ReactiveTimers.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

class SaveFailedNotice : public vel::Component {
public:
    static constexpr const char* kTemplate = "Prefabs/Notices/SaveFailedNotice";
    static constexpr const char* kTextKey = "save_failed";

    vel::Ref<vel::Label> text;
    vel::Ref<vel::GameObject> panel;
    /// Real seconds the notice stays up.
    float showSeconds = 4;
    /// Real seconds before the notice may show again.
    float minIntervalSeconds = 60;

    void Fields(vel::FieldVisitor& f) override;

    /// Shows the notice (made from its template the first time, kept across scene loads),
    /// unless it showed less than a minute ago.
    static void Notify();
    /// The notice of this run, if one was made.
    static SaveFailedNotice* Current();

    bool IsShowing() const;
    void Show();

private:
    void Hide();

    std::optional<double> lastShown_;  // real time
    vel::Subscription hide_;
};
