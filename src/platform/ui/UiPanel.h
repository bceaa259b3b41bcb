#pragma once
// Base of a screen of the screen framework (the HUD, popups): the root component of a panel
// template. Screens derive from it and call UiPanel::Awake() first, the framework's own set-up.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace vel {

class UiFrame;

class UiPanel : public Component {
public:
    /// The framework's set-up: the panel fills its parent unless its template gives it a rectangle.
    void Awake() override;

    /// The frame that opened this panel, if any.
    UiFrame* frame() const;
    /// The template path the frame opened it from; empty for a panel built another way.
    const std::string& templatePath() const { return templatePath_; }

    void Show();
    void Hide();
    /// Destroys the panel; its frame opens a new one next time.
    void Close();

    /// Called when the frame shows or hides the panel.
    virtual void OnShow() {}
    virtual void OnHide() {}

private:
    friend class UiFrame;
    std::string templatePath_;
};

}  // namespace vel
