/*
 * Checks how a frame creates, shows, hides and closes panels that are named by template path. A
 * factory set in the fixture builds the panels in code and records each path it is asked for, so
 * the length of that record tells reuse from a new creation. Panels count their own show and hide
 * calls.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/UiFrame.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiFixture.h"

using namespace vel;

namespace {
struct CountingPanel : UiPanel {
    int shows = 0, hides = 0;
    void OnShow() override { ++shows; }
    void OnHide() override { ++hides; }
};

class UiFrameTest : public test::UiTest {
protected:
    UiFrameTest() : frame(canvas().AddComponent<UiFrame>()) {
        // Stands in for the template loader: each path makes a panel built in code.
        ui().SetTemplateFactory([this](std::string_view path, Transform* parent) -> GameObject* {
            // Recorded before the missing path is turned away, so failed requests count too.
            made.emplace_back(path);
            if (path == "Prefabs/Screens/Missing") return nullptr;
            // The object is named after the last part of the path, such as "HUDPanel".
            GameObject& root = engine().CreateObject(std::string(path.substr(path.rfind('/') + 1)), parent);
            root.AddComponent<CountingPanel>();
            root.AddComponent<Image>();
            return &root;
        });
    }
    UiFrame& frame;
    std::vector<std::string> made;
};
}  // namespace

TEST_F(UiFrameTest, OnePanelPerPathShownOnTopOfTheOthers) {
    const std::string hud = "Prefabs/Screens/HUDPanel", end = "Prefabs/Screens/EndGameWindow";
    CountingPanel* panel = frame.ShowPanel<CountingPanel>(hud);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->templatePath(), hud);
    EXPECT_EQ(panel->frame(), &frame);
    EXPECT_EQ(frame.ShowPanel<CountingPanel>(hud), panel);
    frame.ShowPanel(end);
    EXPECT_EQ(made, (std::vector<std::string>{hud, end}));
    EXPECT_EQ(frame.ShownPanels(), (std::vector<GameObject*>{&panel->gameObject(), frame.FindPanel(end)}));
    ASSERT_NE(panel->gameObject().GetComponent<UiRect>(), nullptr);
    EXPECT_EQ(panel->gameObject().GetComponent<UiRect>()->ScreenRect(), (Rect{0, 0, 720, 1280}))
        << "a panel without a rectangle of its own fills the frame";

    panel->Hide();
    EXPECT_FALSE(frame.IsShown(hud));
    // Hiding keeps the panel, so the same pointer comes back and the factory is not called.
    EXPECT_EQ(frame.ShowPanel<CountingPanel>(hud), panel);
    EXPECT_EQ(frame.ShownPanels().back(), &panel->gameObject()) << "shown again, it comes to the top";
    // Three ShowPanel calls but two shows: the second call found the panel already visible and did
    // not notify it again.
    EXPECT_EQ(panel->shows, 2);
    EXPECT_EQ(panel->hides, 1);

    panel->Close();
    // Closing, unlike hiding, drops the panel; the frame run here lets that finish before the
    // lookup.
    engine().RunFrames(1);
    EXPECT_EQ(frame.FindPanel(hud), nullptr);
    EXPECT_NE(frame.ShowPanel(hud), nullptr);
    EXPECT_EQ(made.size(), 3u) << "a closed panel is made again";
}

TEST_F(UiFrameTest, PanelsThatCannotBeMadeAreReportedByPath) {
    EXPECT_EQ(frame.ShowPanel("Prefabs/Screens/Missing"), nullptr);
    EXPECT_EQ(Errors("cannot open panel 'Prefabs/Screens/Missing'"), 1u);
    // Having no factory at all is reported differently from a factory that returns null.
    ui().SetTemplateFactory(nullptr);
    EXPECT_EQ(frame.ShowPanel("Prefabs/Screens/HUDPanel"), nullptr);
    EXPECT_EQ(Errors("no template factory"), 1u);
}
