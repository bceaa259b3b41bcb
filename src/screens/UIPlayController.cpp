/*
 * Shows the HUD panel when the component awakes and publishes it through the level manager. Either
 * failure is logged and leaves the level manager's pointer untouched.
 */
#include "screens/UIPlayController.h"

#include "frame/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "screens/HUDPanelController.h"

VEL_REGISTER_COMPONENT(UIPlayController);

void UIPlayController::Awake() {
    vel::UiFrame* frame = uiFrame.get();
    if (!frame) {
        vel::Log::Errorf("{}: field 'uiFrame' is not set; the play scene has no HUD", Describe());
        return;
    }
    auto* panel = frame->ShowPanel<HUDPanelController>(HUDPanelController::kTemplatePath);
    if (!panel) {
        vel::Log::Errorf("{}: {} has no HUDPanelController; the play scene has no HUD", Describe(),
                         HUDPanelController::kTemplatePath);
        return;
    }
    // Set only after both checks, so this method never stores a null panel.
    LevelManager::Instance().uiPanelControl = panel;
}

// Looks the panel up anew on each call instead of keeping a pointer, so it gives null once the
// frame no longer finds the panel.
HUDPanelController* UIPlayController::hud() const {
    vel::UiFrame* frame = uiFrame.get();
    vel::GameObject* panel = frame ? frame->FindPanel(HUDPanelController::kTemplatePath) : nullptr;
    return panel ? panel->GetComponent<HUDPanelController>() : nullptr;
}
