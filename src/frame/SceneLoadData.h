#pragma once
// The start-up scene's controller: applies the interface language, brings the persistent
// services up in their fixed order, loads the player record, stamps a new player, runs the
// daily check and opens the play scene, over two frames. Runs again each time "Home" loads.
#include "platform/core/Component.h"
#include "platform/core/ReactiveTimers.h"
#include "platform/core/Routine.h"

class SceneLoadData : public vel::Component {
public:
    /// The pending daily-check timer; it ends with this component.
    vel::Subscription newDayCheck;

    void Awake() override;

private:
    void SetupLanguage();
    vel::Routine LoadResource();
    /// The daily reset on the network clock (UTC days). True when it set a first login time
    /// that is not saved yet; a new day saves at once.
    bool CheckNewDay();
};
