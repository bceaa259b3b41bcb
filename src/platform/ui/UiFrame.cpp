/*
 * Keeps one panel object for each template path, made on first show and reused after that.
 * ShowPanel finds or makes the panel, raises it to the last sibling, activates it and then calls
 * OnShow. Hiding keeps the object, while closing destroys it and forgets the path. A panel made
 * here carries its path, so its own Show, Hide and Close go back through the frame.
 */
#include "platform/ui/UiFrame.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRect.h"

namespace vel {

VEL_REGISTER_COMPONENT(vel::UiFrame);
VEL_REGISTER_COMPONENT(vel::UiPanel);

GameObject* UiFrame::Make(std::string_view path) {
    const auto& factory = factory_ ? factory_ : UiSystem::Of(engine()).templateFactory();
    if (!factory) {
        Log::Errorf("{}: cannot open panel '{}': no template factory is set", Describe(), path);
        return nullptr;
    }
    GameObject* made = nullptr;
    // The pointer stays null when the factory throws, so that case ends in the error below too.
    Engine::Guard(fmt::format("opening panel '{}'", path), [&] { made = factory(path, &transform()); });
    if (!made) {
        Log::Errorf("{}: cannot open panel '{}': the template was not made", Describe(), path);
        return nullptr;
    }
    if (made->transform().parent() != &transform()) made->transform().SetParent(&transform(), false);
    if (!made->GetComponent<UiRect>()) made->AddComponent<UiRect>().Stretch();
    for (UiPanel* panel : made->GetComponents<UiPanel>()) panel->templatePath_ = std::string(path);
    // This also replaces an entry whose panel was destroyed elsewhere: FindPanel gives null for
    // it, which leads ShowPanel here.
    panels_[std::string(path)] = made;
    return made;
}

GameObject* UiFrame::ShowPanel(std::string_view path) {
    GameObject* panel = FindPanel(path);
    // Read before SetActive changes it: a panel already showing is raised again but gets no second
    // OnShow.
    bool appears = !panel || !panel->activeSelf();
    if (!panel && !(panel = Make(path))) return nullptr;
    panel->transform().SetAsLastSibling();
    panel->SetActive(true);
    if (appears)
        for (UiPanel* p : panel->GetComponents<UiPanel>()) engine().Guarded(*p, "OnShow", [p] { p->OnShow(); });
    return panel;
}

void UiFrame::HidePanel(std::string_view path) {
    GameObject* panel = FindPanel(path);
    if (!panel || !panel->activeSelf()) return;
    panel->SetActive(false);
    for (UiPanel* p : panel->GetComponents<UiPanel>()) engine().Guarded(*p, "OnHide", [p] { p->OnHide(); });
}

void UiFrame::ClosePanel(std::string_view path) {
    auto it = panels_.find(path);
    if (it == panels_.end()) return;
    if (GameObject* panel = it->second.get()) engine().Destroy(panel);
    // Dropped at once, so the next ShowPanel makes a new panel instead of finding this one.
    panels_.erase(it);
}

GameObject* UiFrame::FindPanel(std::string_view path) const {
    auto it = panels_.find(path);
    return it == panels_.end() ? nullptr : it->second.get();
}

bool UiFrame::IsShown(std::string_view path) const {
    GameObject* panel = FindPanel(path);
    return panel && panel->activeSelf();
}

std::vector<GameObject*> UiFrame::ShownPanels() const {
    std::vector<GameObject*> out;
    // Walking the children gives sibling order, so a panel just raised by ShowPanel comes last.
    for (Transform* child : transform().children())
        for (auto& [path, ref] : panels_)
            if (ref.get() == &child->gameObject() && child->gameObject().activeSelf()) out.push_back(ref.get());
    return out;
}

// --- UiPanel ---

void UiPanel::Awake() {
    if (!gameObject().GetComponent<UiRect>()) gameObject().AddComponent<UiRect>().Stretch();
}

UiFrame* UiPanel::frame() const {
    // The search starts at the parent, so a UiFrame on the panel's own object is not taken as its
    // frame.
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponentInParent<UiFrame>() : nullptr;
}

void UiPanel::Show() {
    if (UiFrame* f = frame(); f && !templatePath_.empty()) {
        f->ShowPanel(templatePath_);
        return;
    }
    gameObject().SetActive(true);
    // Without a frame only this component's OnShow is called here, and even when the object was
    // already active.
    OnShow();
}

void UiPanel::Hide() {
    if (UiFrame* f = frame(); f && !templatePath_.empty()) {
        f->HidePanel(templatePath_);
        return;
    }
    gameObject().SetActive(false);
    OnHide();
}

void UiPanel::Close() {
    if (UiFrame* f = frame(); f && !templatePath_.empty()) {
        f->ClosePanel(templatePath_);
        return;
    }
    engine().Destroy(&gameObject());
}

}  // namespace vel
