/*
 * Checks interface layout and pointer routing by playing scripted presses, moves and releases at
 * fixed points, then reading what the widgets and listeners recorded. Positions are in a 720 by
 * 1280 reference screen with y upward, and a box is placed by its centre, measured from its
 * parent's lower left corner. A script that ends without a release leaves the pointer down, so the
 * checks between two Play calls see a press in progress.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/UiFixture.h"

using namespace vel;

namespace {
using UiPointerTest = test::UiTest;

// Bound calls find these functions by the name passed to `m`. Each one logs itself, so `calls`
// shows both the order and the argument received.
struct Hud : Component {
    std::vector<std::string> calls;
    void Methods(MethodVisitor& m) override {
        m("Hint", [this] { calls.push_back("Hint"); });
        m("Jump", [this](const MethodArg& a) { calls.push_back("Jump " + ArgText(a)); });
    }
};
}  // namespace

TEST_F(UiPointerTest, LayoutFollowsAnchorsPivotAndTransform) {
    GameObject& panel = Box("Panel", nullptr, {0, 0}, {});
    panel.GetComponent<UiRect>()->Stretch();
    panel.GetComponent<UiRect>()->sizeDelta = {-40, -80};  // 20 px and 40 px margins
    // With stretched anchors sizeDelta adds to the parent's size: 720 - 40 = 680 and 1280 - 80 =
    // 1200.
    EXPECT_EQ(panel.GetComponent<UiRect>()->ScreenRect(), (Rect{20, 40, 680, 1200}));

    GameObject& corner = Box("Corner", &panel.transform(), {}, {100, 50});
    auto* r = corner.GetComponent<UiRect>();
    r->anchorMin = r->anchorMax = {1, 1};
    r->pivot = {1, 1};
    r->anchoredPosition = {-10, -10};
    // The panel's top right corner is (700, 1240), so the pivot lands on (690, 1230) and the box
    // starts 100 left of it and 50 below.
    EXPECT_EQ(r->ScreenRect(), (Rect{590, 1180, 100, 50}));

    // A clockwise quarter turn about the pivot (its top right corner) swings the box up above it.
    corner.transform().set_localEulerAngles({0, 0, -90});
    // The turned box spans x 640 to 690 and y 1230 to 1330. The second point lies in the unturned
    // box, so a hit test that ignored rotation would fail both checks.
    EXPECT_TRUE(r->ContainsScreenPoint({665, 1280}));
    EXPECT_FALSE(r->ContainsScreenPoint({620, 1200}));
    corner.transform().set_localEulerAngles({});
    corner.transform().set_localPosition({-100, 0, 0});  // tweens move interface objects in pixels
    EXPECT_EQ(r->ScreenRect(), (Rect{490, 1180, 100, 50}));

    GameObject& world = engine().CreateObject("World");
    EXPECT_FALSE(ComputeLayout(world).inUi);
}

TEST_F(UiPointerTest, ClicksReachTheTopmostRaycastTarget) {
    struct Case {
        const char* name;
        Vector2 press, release;
        bool cover, coverIsTarget, interactable, groupBlocks;
        int clicks;
    };
    // The button spans x 50 to 150 and y 70 to 130, and the cover x and y -50 to 250: (100, 100)
    // is inside both, (300, 300) inside neither.
    const Case cases[] = {
        {"inside", {100, 100}, {100, 100}, false, false, true, true, 1},
        {"outside", {300, 300}, {300, 300}, false, false, true, true, 0},
        {"released outside", {100, 100}, {300, 300}, false, false, true, true, 0},
        {"pressed outside, released inside", {300, 300}, {100, 100}, false, false, true, true, 0},
        {"under a covering raycast target", {100, 100}, {100, 100}, true, true, true, true, 0},
        {"under a covering image that is not a target", {100, 100}, {100, 100}, true, false, true, true, 1},
        {"not interactable", {100, 100}, {100, 100}, false, false, false, true, 0},
        {"in a group that lets the pointer through", {100, 100}, {100, 100}, false, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& root = Box("Root", nullptr, {360, 640}, {720, 1280});
        int clicks = 0;
        Button& button = MakeButton("Button", {100, 100}, {100, 60}, &clicks, &root.transform());
        button.interactable = c.interactable;
        if (!c.groupBlocks) button.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
        // Made after the button under the same parent, the cover lies on top of it.
        if (c.cover) MakeImage("Cover", {100, 100}, {300, 300}, &root.transform()).raycastTarget = c.coverIsTarget;
        Play(ScriptedInput().Press(c.press).Release(c.release));
        EXPECT_EQ(clicks, c.clicks);
        // The button was given the address of `clicks`, which lives for one pass of the loop, and
        // a leftover cover would sit over the next case's button.
        engine().Destroy(&root);
        engine().RunFrames(1);
    }
}

TEST_F(UiPointerTest, ClickOnAChildBubblesToTheButtonAndPressedLookHoldsWhileDown) {
    int clicks = 0;
    Button& button = MakeButton("Button", {200, 200}, {200, 80}, &clicks);
    Label& caption = Box("Caption", &button.transform(), {100, 40}, {200, 80}).AddComponent<Label>();
    // The caption fills the whole button, so as a raycast target it takes the hit at (150, 200),
    // and the button gets the click only through its child.
    caption.raycastTarget = true;
    Image& look = *button.gameObject().GetComponent<Image>();

    Play(ScriptedInput().Press({150, 200}));
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(look.stateTint(), button.pressedColor);
    Play(ScriptedInput().Release({150, 200}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(look.stateTint(), button.normalColor);

    button.interactable = false;
    // No pointer event is played here: the disabled colour has to follow from the flag and one
    // frame alone.
    engine().RunFrames(1);
    EXPECT_EQ(look.stateTint(), button.disabledColor);
    Play(ScriptedInput().Tap({150, 200}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, BoundCallsRunWithTheirArgumentAndMissingOnesAreNamed) {
    GameObject& hudObject = engine().CreateObject("HUD");
    Hud& hud = hudObject.AddComponent<Hud>();
    Button& hint = MakeButton("HintButton", {100, 100}, {100, 100}, nullptr);
    MethodArgument twelve;
    twelve.whole = 12;
    hint.onClick.calls.push_back({hudObject, "", "Hint", {}});
    hint.onClick.calls.push_back({hudObject, "", "Jump", twelve});
    // Hud registers no such name, so this call adds nothing to `hud.calls` and shows up only as
    // the one logged error.
    hint.onClick.calls.push_back({hudObject, "", "Nothing", {}});
    Play(ScriptedInput().Tap({100, 100}));
    EXPECT_EQ(hud.calls, (std::vector<std::string>{"Hint", "Jump 12"}));
    EXPECT_EQ(Errors("no component of the object has a method 'Nothing'"), 1u);
}

TEST_F(UiPointerTest, ModalCanvasTakesThePointerFromEverythingBelow) {
    int clicks = 0;
    MakeButton("Under", {100, 100}, {100, 100}, &clicks);
    GameObject& popup = engine().CreateObject("Popup");
    Canvas& modal = popup.AddComponent<Canvas>();
    modal.sortingOrder = 5;
    modal.modal = true;
    int popupClicks = 0;
    MakeButton("Ok", {360, 640}, {200, 100}, &popupClicks, &popup.transform());
    GameObject* worldHit = nullptr;
    GameObject& world = engine().CreateObject("Ball");
    // The raycaster reports the ball for every point, so only the interface in front of it can
    // keep `worldHit` null.
    ui().SetWorldRaycaster([&](Vector2) { return &world; });
    world.AddComponent<EventTrigger>().AddListener(EventTriggerType::PointerDown,
                                                   [&](const PointerEventData&) { worldHit = &world; });

    // The taps land on the covered button, on a spot with no widget, and on the popup's own
    // button. PressBeganOnUi, read afterwards, tells of the last one.
    Play(ScriptedInput().Tap({100, 100}).Tap({600, 100}).Tap({360, 640}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(worldHit, nullptr);
    EXPECT_EQ(popupClicks, 1);
    EXPECT_TRUE(ui().PressBeganOnUi());

    popup.SetActive(false);
    Play(ScriptedInput().Tap({100, 100}).Tap({600, 100}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(worldHit, &world);
    EXPECT_FALSE(ui().PressBeganOnUi());
}

TEST_F(UiPointerTest, PressBeganOnUiTellsWorldInputWhichPressesToIgnore) {
    MakeButton("Hint", {100, 1200}, {120, 120}, nullptr);
    std::vector<bool> seen;  // what a world input component reads in its Update
    struct Reader : Component {
        std::vector<bool>* out = nullptr;
        void Update() override {
            // Only frames in which the button goes down are recorded, one entry per press, so the
            // flag must already be up to date when components run their Update.
            if (Input::current().GetMouseButtonDown()) out->push_back(UiSystem::Current().PressBeganOnUi());
        }
    };
    engine().CreateObject("Level").AddComponent<Reader>().out = &seen;

    Play(ScriptedInput().Press({100, 1200}));
    EXPECT_TRUE(ui().IsPointerOverUi());
    Play(ScriptedInput().Move({400, 600}));
    EXPECT_FALSE(ui().IsPointerOverUi());
    EXPECT_TRUE(ui().PressBeganOnUi()) << "a press that began on a widget stays so while dragged off it";
    Play(ScriptedInput().Release({400, 600}).Tap({400, 600}));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(UiPointerTest, EventTriggerDragEntriesGetThePointerPositions) {
    GameObject& handle = Box("Handle", nullptr, {100, 100}, {80, 80});
    handle.AddComponent<Image>();
    EventTrigger& trigger = handle.AddComponent<EventTrigger>();
    std::vector<std::pair<EventTriggerType, Vector2>> got;
    // `type` is captured by value because the listeners run long after the loop variable is gone.
    for (auto type : {EventTriggerType::PointerDown, EventTriggerType::BeginDrag, EventTriggerType::Drag,
                      EventTriggerType::EndDrag, EventTriggerType::PointerUp, EventTriggerType::PointerClick})
        trigger.AddListener(type, [&got, type](const PointerEventData& d) { got.emplace_back(type, d.position); });
    std::vector<Vector2> fromSystem;
    trigger.AddListener(EventTriggerType::Drag,
                        [&](const PointerEventData&) { fromSystem.push_back(UiSystem::Current().currentEvent()->delta); });

    // The first move is 5 px from the press and starts no drag; the second is 20 px from it and
    // brings BeginDrag and Drag at the same position.
    Play(ScriptedInput().Press({100, 100}).Move({105, 100}).Move({120, 100}).Move({160, 130}).Release({160, 130}));
    using T = EventTriggerType;
    std::vector<std::pair<EventTriggerType, Vector2>> want = {
        {T::PointerDown, {100, 100}}, {T::BeginDrag, {120, 100}}, {T::Drag, {120, 100}},
        {T::Drag, {160, 130}},        {T::EndDrag, {160, 130}},   {T::PointerUp, {160, 130}},
    };  // released off the handle: no click
    EXPECT_EQ(got, want);
    // The delta counts from the previous pointer position, not from the press: 120 - 105 = 15,
    // then (40, 30).
    EXPECT_EQ(fromSystem, (std::vector<Vector2>{{15, 0}, {40, 30}}));
}
