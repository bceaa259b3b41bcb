/*
 * Gathers the active canvas trees into one flat list, bottom first, which drawing walks forwards
 * and picking walks backwards, so what is seen on top is also hit first. The list is rebuilt for
 * each query. At the Input phase a press picks its target and fixes its handlers; later moves and
 * the release go to those handlers, wherever the pointer is by then. Typing goes to the focused
 * field after the pointer has been handled.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/assets/AssetErrors.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiGraphic.h"

namespace vel {

namespace {
const char* EventName(EventTriggerType type) {
    for (auto& [name, value] : EnumNames<EventTriggerType>::values)
        if (value == type) return name.data();
    return "pointer event";
}

void FindRootCanvases(GameObject& object, std::vector<Canvas*>& out) {
    // The search starts at the scene roots and stops at an inactive object, so checking activeSelf
    // alone covers inactive parents too.
    if (object.IsDestroyed() || !object.activeSelf()) return;
    if (Canvas* canvas = object.GetComponent<Canvas>()) {
        if (canvas->enabled()) out.push_back(canvas);
        return;  // canvases inside belong to this tree
    }
    for (Transform* child : std::vector<Transform*>(object.transform().children()))
        FindRootCanvases(child->gameObject(), out);
}

// Visits an object before its children, so children draw over their parent and later siblings over
// earlier ones. Alpha and blocks are passed by value, so a group affects its own subtree and not
// its siblings.
void Walk(GameObject& object, float alpha, bool blocks, UiSystem::Order& order) {
    if (object.IsDestroyed() || !object.activeSelf()) return;
    if (Canvas* canvas = object.GetComponent<Canvas>()) {
        if (!canvas->enabled()) return;
        if (canvas->modal) {
            order.modal = true;
            // With 5 items gathered so far, items 0 to 4 stop taking the pointer. A modal canvas
            // met later moves the mark up again.
            order.modalFrom = order.items.size();
        }
    }
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
        alpha *= Mathf::Clamp01(group->alpha);
        blocks = blocks && group->blocksRaycasts;
    }
    for (UiGraphic* g : object.GetComponents<UiGraphic>())
        if (g->enabled()) order.items.push_back({g, alpha, blocks && g->raycastTarget});
    for (Transform* child : object.transform().children()) Walk(child->gameObject(), alpha, blocks, order);
}
}  // namespace

UiSystem& UiSystem::Of(Engine& engine) {
    // The render system is made first so that it is there for as long as the interface draws into it.
    if (!engine.HasStatic<UiSystem>()) RenderSystem::Of(engine);
    UiSystem& ui = engine.Static<UiSystem>();
    // A null engine_ marks a newly made system, so the hook and overlay are added once.
    if (!ui.engine_) ui.Attach(engine);
    return ui;
}

void UiSystem::Attach(Engine& engine) {
    engine_ = &engine;
    hook_ = engine.AddPhaseHook(FramePhase::Input, [this] { Route(); });
    RenderSystem::Of(engine).AddOverlay(kOverlayOrder, [this](RenderContext& context) { Draw(context); });
}

UiSystem::Order UiSystem::CollectOrder() {
    std::vector<Canvas*> canvases;
    for (GameObject* root : std::vector<GameObject*>(engine_->roots())) FindRootCanvases(*root, canvases);
    // The stable sort keeps hierarchy order between canvases with equal sortingOrder.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Order order;
    for (Canvas* canvas : canvases) Walk(canvas->gameObject(), 1, true, order);
    return order;
}

void UiSystem::Draw(RenderContext& context) {
    for (const DrawItem& item : CollectOrder().items) {
        UiGraphic& g = *item.graphic;
        // The list was taken before drawing began, so an earlier Draw may have destroyed this
        // graphic.
        if (g.IsDestroyed()) continue;
        UiLayout layout = ComputeLayout(g.gameObject());
        engine_->Guarded(g, "Draw", [&] { g.Draw(context, layout, item.alpha); });
    }
}

UiGraphic* UiSystem::Raycast(Vector2 screen) {
    Order order = CollectOrder();
    // Compares before it decrements: with 5 items and modalFrom 3 it visits 4, then 3. An empty
    // list, or a modal canvas without graphics, gives no iterations.
    for (std::size_t i = order.items.size(); i-- > order.modalFrom;) {
        const DrawItem& item = order.items[i];
        if (item.raycastable && item.graphic->Raycast(screen)) return item.graphic;
    }
    return nullptr;
}

bool UiSystem::ModalOpen() { return CollectOrder().modal; }

bool UiSystem::IsPointerOverUi() { return IsPointerOverUi(engine_->input().mousePosition().xy()); }

bool UiSystem::IsPointerOverUi(Vector2 screen) { return Pick(screen).onUi; }

std::uint64_t UiSystem::AddCover(Cover covering) {
    // Ids start at 1 and count up, so removing one cover leaves the others' ids valid.
    covers_.emplace_back(nextCover_, std::move(covering));
    return nextCover_++;
}

void UiSystem::RemoveCover(std::uint64_t id) {
    std::erase_if(covers_, [id](const auto& cover) { return cover.first == id; });
}

// Decides what the pointer meets, in order of precedence: covers, graphics from the top down, an
// open modal canvas, then the world. A cover's callback must not add or remove covers, because
// this loop is walking their list.
UiSystem::Hit UiSystem::Pick(Vector2 screen) {
    for (const auto& [id, covering] : covers_)
        if (covering()) return {nullptr, true};
    Order order = CollectOrder();
    for (std::size_t i = order.items.size(); i-- > order.modalFrom;) {
        const DrawItem& item = order.items[i];
        if (item.raycastable && item.graphic->Raycast(screen)) return {&item.graphic->gameObject(), true};
    }
    if (order.modal) return {nullptr, true};  // the open modal panel covers everything below it
    if (worldRaycaster_) return {worldRaycaster_(screen), false};
    return {};
}

// Climbs from the hit object to the root and returns the nearest active component that handles one
// of the types, so a press on a label can reach the button around it.
Component* UiSystem::FindHandler(GameObject* from, std::initializer_list<EventTriggerType> types) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        for (auto& owned : t->gameObject().components()) {
            Component* c = owned.get();
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            auto* handler = dynamic_cast<PointerHandler*>(c);
            if (!handler) continue;
            for (EventTriggerType type : types)
                if (handler->HandlesPointer(type)) return c;
        }
    }
    return nullptr;
}

void UiSystem::Send(const Ref<Component>& target, EventTriggerType type) {
    Component* c = target.get();
    // Checked at each delivery, since the target may have been disabled or destroyed since the
    // press.
    if (!c || !c->isActiveAndEnabled()) return;
    auto* handler = dynamic_cast<PointerHandler*>(c);
    if (!handler || !handler->HandlesPointer(type)) return;
    // The handler gets a copy, so changes to data_ while it runs do not alter its event. The outer
    // pointer is restored afterwards for nested deliveries.
    PointerEventData data = data_;
    const PointerEventData* outer = currentEvent_;
    currentEvent_ = &data;
    engine_->Guarded(*c, EventName(type), [&] { handler->OnPointer(type, data); });
    currentEvent_ = outer;
}

void UiSystem::Route() {
    Input& input = engine_->input();
    Vector2 pos = input.mousePosition().xy();
    if (input.GetMouseButtonDown()) BeginPress(pos);
    // Comparing with the last position means a still pointer sends no Drag. Moves are handled
    // before the release, so a drag can begin and end in one frame.
    if (pressing_ && input.GetMouseButton() && pos != data_.position) MovePress(pos);
    if (pressing_ && input.GetMouseButtonUp()) EndPress(pos);
    if (InputField* field = focused_.get()) field->ProcessTyping(input);
}

void UiSystem::BeginPress(Vector2 pos) {
    Hit hit = Pick(pos);
    pressing_ = true;
    pressBeganOnUi_ = hit.onUi;
    data_ = {pos, pos, {}, Ref<GameObject>(hit.target), false};
    using T = EventTriggerType;
    // Each kind of event finds its own handler, so a button can take the click while a parent
    // takes the drag. All are stored before PointerDown is sent, so that handler cannot change who
    // was found.
    downHandler_ = FindHandler(hit.target, {T::PointerDown});
    upHandler_ = FindHandler(hit.target, {T::PointerUp});
    clickHandler_ = FindHandler(hit.target, {T::PointerClick});
    dragHandler_ = FindHandler(hit.target, {T::BeginDrag, T::Drag, T::EndDrag});
    // A press anywhere but on the field being edited ends that edit.
    if (InputField* field = focused_.get(); field && clickHandler_.get() != field) field->DeactivateInputField();
    Send(downHandler_, T::PointerDown);
}

void UiSystem::MovePress(Vector2 pos) {
    data_.delta = pos - data_.position;
    data_.position = pos;
    // Measured from the press, not from the last frame: with a threshold of 10, moves of 6 and
    // then 5 the same way start the drag on the second. That frame sends BeginDrag and then Drag.
    if (!data_.dragging && dragHandler_ && Vector2::Distance(pos, data_.pressPosition) >= dragThreshold) {
        data_.dragging = true;
        Send(dragHandler_, EventTriggerType::BeginDrag);
    }
    if (data_.dragging) Send(dragHandler_, EventTriggerType::Drag);
}

void UiSystem::EndPress(Vector2 pos) {
    data_.delta = pos - data_.position;
    data_.position = pos;
    pressing_ = false;
    // The order is EndDrag, PointerUp, PointerClick. The pick for the click runs after the first
    // two, so a panel they open can block it.
    if (data_.dragging) Send(dragHandler_, EventTriggerType::EndDrag);
    Send(upHandler_, EventTriggerType::PointerUp);
    // A click is a release over the same handler that the press found.
    Component* releasedOn = FindHandler(Pick(pos).target, {EventTriggerType::PointerClick});
    if (releasedOn && releasedOn == clickHandler_.get()) Send(clickHandler_, EventTriggerType::PointerClick);
    // Cleared last, so a click that ends a drag still carries dragging as true.
    data_.dragging = false;
}

void UiSystem::SetFocus(InputField* field) {
    InputField* previous = focused_.get();
    // The old edit ends before the assignment below, so the new field stands even if ending the
    // edit changes the focus. Null just clears it.
    if (previous && previous != field && previous->isFocused()) previous->DeactivateInputField();
    focused_ = field;
}

const UiSprite* UiSystem::Sprite(const std::string& path, const Component* user) {
    auto it = sprites_.find(path);
    if (it == sprites_.end()) {
        LoadedSprite loaded;
        // A failure is stored as well, so a missing sprite is not searched for on disk again. Map
        // entries stay in place as others are added, which keeps returned pointers valid.
        loaded.sprite = LoadUiSprite(engine_->assetRoots(), path, loaded.error);
        it = sprites_.emplace(path, std::move(loaded)).first;
    }
    if (it->second.sprite) return &*it->second.sprite;
    // Once per user: each line says which object to mend.
    AssetErrors::Report(user ? fmt::format("{}: field 'sprite': {}", user->Describe(), it->second.error) : it->second.error);
    return nullptr;
}

}  // namespace vel
