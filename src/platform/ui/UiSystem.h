#pragma once
// The interface layer of one engine: draws every Canvas tree as one screen overlay after the world,
// and routes the primary pointer to widgets at the Input phase, before any Update, so that world
// input components can ask whether a press was meant for the interface:
//
//   if (Input::current().GetMouseButtonDown() && !UiSystem::Current().PressBeganOnUi()) ...
//
// The query filters nothing by itself; each world input component decides to ask.
#include "platform/assets/Template.h"
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiSprite.h"

namespace vel {

class RenderContext;
class UiGraphic;
class InputField;

class UiSystem {
public:
    /// Screen overlay order of the interface layer (the log viewer draws above it).
    static constexpr int kOverlayOrder = 0;

    /// The engine's interface layer, made on first use (canvases, graphics and triggers make it as they wake).
    static UiSystem& Of(Engine& engine);
    static UiSystem& Current() { return Of(Engine::Current()); }

    // --- pointer queries ---
    /// The pointer is over a raycast target of the interface, or a modal canvas or a cover is open.
    bool IsPointerOverUi();
    bool IsPointerOverUi(Vector2 screen);
    /// The current press (or the last one, once released) began over the interface.
    bool PressBeganOnUi() const { return pressBeganOnUi_; }
    /// The topmost graphic that takes the pointer at a reference-screen point, or null.
    UiGraphic* Raycast(Vector2 screen);
    bool ModalOpen();

    /// Names the world object under a screen point (a 2D physics query, set by the game), so that
    /// world objects' EventTriggers get pointer events where no interface is in the way.
    using WorldRaycaster = std::function<GameObject*(Vector2 screen)>;
    void SetWorldRaycaster(WorldRaycaster raycaster) { worldRaycaster_ = std::move(raycaster); }
    /// Something drawn over the whole interface (the ad placeholder) takes every press while
    /// `covering` says so: no widget or world object below it hears the pointer.
    using Cover = std::function<bool()>;
    std::uint64_t AddCover(Cover covering);
    void RemoveCover(std::uint64_t id);
    /// The event being delivered, while a handler runs; null otherwise.
    const PointerEventData* currentEvent() const { return currentEvent_; }
    /// Reference pixels the pointer moves from the press before a drag begins.
    float dragThreshold = 10;
    /// Every label's font size is multiplied by this (the player's text size); a label whose text
    /// would then overflow its box shrinks to fit. Labels re-lay out at their next draw.
    float labelTextScale = 1;

    InputField* focused() const { return focused_.get(); }
    /// Called by input fields; a newly focused field ends the edit of the previous one.
    void SetFocus(InputField* field);

    // --- screens ---
    /// Makes a panel's objects from the asset path of its template, under `parent`.
    using TemplateFactory = std::function<GameObject*(std::string_view path, Transform* parent)>;
    void SetTemplateFactory(TemplateFactory factory) { templateFactory_ = std::move(factory); }
    const TemplateFactory& templateFactory() const { return templateFactory_; }

    /// A sprite asset, loaded once; null when it cannot be read, with one error line per user
    /// (naming its object, component and template) and per path.
    const UiSprite* Sprite(const std::string& path, const Component* user = nullptr);

    // --- drawing order ---
    struct DrawItem {
        UiGraphic* graphic;
        float alpha;       ///< product of the canvas groups above
        bool raycastable;  ///< a raycast target not under a group that lets the pointer through
    };
    struct Order {
        std::vector<DrawItem> items;  ///< bottom first
        std::size_t modalFrom = 0;    ///< items below this index do not take the pointer
        bool modal = false;
    };
    /// Every graphic of every active canvas, in drawing order.
    Order CollectOrder();
    void Draw(RenderContext& context);
    /// Routes this frame's pointer and typing (the Input phase does this).
    void Route();

private:
    struct Hit {
        GameObject* target = nullptr;
        bool onUi = false;
    };
    void Attach(Engine& engine);
    Hit Pick(Vector2 screen);
    static Component* FindHandler(GameObject* from, std::initializer_list<EventTriggerType> types);
    void Send(const Ref<Component>& handler, EventTriggerType type);
    void BeginPress(Vector2 pos);
    void MovePress(Vector2 pos);
    void EndPress(Vector2 pos);

    Engine* engine_ = nullptr;
    Engine::HookId hook_ = 0;
    WorldRaycaster worldRaycaster_;
    std::vector<std::pair<std::uint64_t, Cover>> covers_;
    std::uint64_t nextCover_ = 1;
    // Panels are templates by asset path unless a test sets another factory.
    TemplateFactory templateFactory_ = [](std::string_view path, Transform* parent) { return Instantiate(path, parent); };
    Ref<InputField> focused_;
    struct LoadedSprite {
        std::optional<UiSprite> sprite;
        std::string error;
    };
    std::map<std::string, LoadedSprite, std::less<>> sprites_;

    bool pressing_ = false, pressBeganOnUi_ = false;
    PointerEventData data_;
    const PointerEventData* currentEvent_ = nullptr;
    Ref<Component> downHandler_, upHandler_, clickHandler_, dragHandler_;
};

}  // namespace vel
