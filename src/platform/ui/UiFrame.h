#pragma once
// The screen framework's frame in a scene: opens panels by the asset path of their template,
// one instance per path, as children of its own object. The panel shown last is on top.
//
//   HUDPanelController* hud = frame.ShowPanel<HUDPanelController>("Prefabs/Screens/HUDPanel");
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiSystem.h"

namespace vel {

class UiFrame : public Component {
public:
    /// Makes the panel's objects; the UiSystem's template factory when unset.
    void SetFactory(UiSystem::TemplateFactory factory) { factory_ = std::move(factory); }

    /// Opens the panel of this template (made on first use), activates it and puts it on top.
    /// Null, with an error line naming the path, when the template cannot be made.
    GameObject* ShowPanel(std::string_view path);
    template <class T> T* ShowPanel(std::string_view path) {
        GameObject* panel = ShowPanel(path);
        return panel ? panel->GetComponent<T>() : nullptr;
    }
    /// Deactivates the panel, keeping it for the next Show.
    void HidePanel(std::string_view path);
    /// Destroys the panel.
    void ClosePanel(std::string_view path);
    /// The panel of this path if it was made and still exists (shown or hidden).
    GameObject* FindPanel(std::string_view path) const;
    bool IsShown(std::string_view path) const;
    /// Open panels, bottom first.
    std::vector<GameObject*> ShownPanels() const;

    void Fields(FieldVisitor&) override {}

private:
    GameObject* Make(std::string_view path);
    UiSystem::TemplateFactory factory_;
    std::map<std::string, Ref<GameObject>, std::less<>> panels_;
};

}  // namespace vel
