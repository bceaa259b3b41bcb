#pragma once
// A short note ("no video right now") shown when a control needs a rewarded video and none is
// ready. It shows for a few seconds of real time, so it also goes away while the game is paused.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/ReactiveTimers.h"

class NoVideoNote : public vel::Component {
public:
    /// Real seconds the note stays up.
    float showSeconds = 2;

    /// Shows the note, or keeps it up longer when it is showing.
    void Show();

    void Fields(vel::FieldVisitor& f) override { f("showSeconds", showSeconds); }

private:
    vel::Subscription hide_;
};
