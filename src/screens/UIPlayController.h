#pragma once
// Opens the HUD in the play scene's screen frame as soon as the scene is built, and hands it to
// the level manager, so that a level's first fade always finds it.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiFrame.h"

class HUDPanelController;

class UIPlayController : public vel::Component {
public:
    vel::Ref<vel::UiFrame> uiFrame;

    /// The HUD it opened, or null when it could not.
    HUDPanelController* hud() const;

    void Awake() override;
    void Fields(vel::FieldVisitor& f) override { f("uiFrame", uiFrame); }
};
