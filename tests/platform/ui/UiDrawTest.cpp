/*
 * Checks what labels, images and the log viewer send to the render device, without looking at
 * pixels. Each test builds widgets, runs frames and reads the quads, fills and texture count that
 * the recording device kept. Quads and fills are those of the last frame alone, so a frame must
 * run after a change before they show it. Label tests also use the render count and the text
 * layout, which tell a redraw from a mere change of tint or scale.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/text/TextLayout.h"
#include "platform/text/TextRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LogViewer.h"
#include "platform/ui/RecordingDevice.h"
#include "platform/ui/UiFixture.h"

using namespace vel;

namespace {
class UiDrawTest : public test::UiTest {
protected:
    UiDrawTest() {
        auto owned = std::make_unique<test::RecordingDevice>();
        device = owned.get();
        // The render system takes ownership here; the raw pointer taken before the move stays
        // valid as long as this device is not replaced.
        RenderSystem::Of(engine()).SetDevice(std::move(owned));
    }
    test::RecordingDevice* device;
};
}  // namespace

TEST_F(UiDrawTest, LabelRedrawsItsTextOnlyWhenTheTextOrStyleChanges) {
    Label& label = Box("Caption", nullptr, {360, 640}, {400, 100}).AddComponent<Label>();
    label.text = "Level 1";
    // Five frames with an unchanged text must cost one rendering, not five.
    engine().RunFrames(5);
    EXPECT_EQ(label.renderCount(), 1);
    ASSERT_EQ(device->quads.size(), 1u);
    label.color = {1, 0, 0, 0.5f};  // colour and alpha are a tint: no redraw
    label.transform().set_localScale({1.2f, 1.2f, 1});
    engine().RunFrames(3);
    EXPECT_EQ(label.renderCount(), 1);
    EXPECT_FLOAT_EQ(device->quads[0].tint.a, 0.5f);
    label.text = "Level 2";
    engine().RunFrames(3);
    EXPECT_EQ(label.renderCount(), 2);
    label.fontSize = 20;
    engine().RunFrames(1);
    EXPECT_EQ(label.renderCount(), 3);
    // Compared with the count before the destruction, because how many textures exist at this
    // point is not what is tested.
    int textures = device->textures;
    engine().Destroy(&label.gameObject());
    engine().RunFrames(1);
    EXPECT_EQ(device->textures, textures - 1) << "a destroyed label gives its texture back";
}

TEST_F(UiDrawTest, CanvasGroupAlphaMultipliesDownTheTreeAndOrderFollowsTheHierarchy) {
    GameObject& outer = Box("Outer", nullptr, {360, 640}, {720, 1280});
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& a = MakeImage("A", {100, 100}, {50, 50}, &outer.transform());
    // Its own 0.8 times the outer group's 0.5 gives 0.4. B has full alpha under both groups, so it
    // gets 0.5 * 0.5 = 0.25.
    a.color.a = 0.8f;
    GameObject& inner = Box("Inner", &outer.transform(), {360, 640}, {720, 1280});
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    MakeImage("B", {200, 200}, {50, 50}, &inner.transform());

    GameObject& top = engine().CreateObject("TopCanvas");
    top.AddComponent<Canvas>().sortingOrder = 2;
    MakeImage("C", {300, 300}, {50, 50}, &top.transform()).color = {0, 0, 1, 1};
    top.transform().SetAsFirstSibling();  // sorting order, not hierarchy, decides between canvases

    engine().RunFrames(1);
    // Images without a sprite arrive as plain fills, not quads, and their order in the list is the
    // drawing order.
    auto& fills = device->fills;
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_FLOAT_EQ(fills[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(fills[1].color.a, 0.25f);
    EXPECT_FLOAT_EQ(fills[2].color.b, 1);
    // The centre (100, 100) is measured from the bottom left. The left edge is 100 - 25 = 75, and
    // the top edge, 125 above the bottom, is 1280 - 125 = 1155 from the top.
    EXPECT_EQ(fills[0].rect, (Rect{75, 1280 - 125, 50, 50})) << "output pixels, origin top left";
}

TEST_F(UiDrawTest, LogViewerShowsTheLastLinesColouredByLevel) {
    GameObject& o = engine().CreateObject("Reporter");
    LogViewer& viewer = o.AddComponent<LogViewer>();
    viewer.maxLines = 3;
    for (int i = 0; i < 10; ++i) Log::Infof("line {}", i);
    Log::Warning("careful");
    Log::Error("broken");
    engine().RunFrames(1);
    EXPECT_TRUE(device->quads.empty()) << "hidden until shown";

    auto lines = viewer.VisibleLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "line 9");
    EXPECT_EQ(lines[2].text, "broken");
    viewer.Show();
    engine().RunFrames(1);
    auto quads = device->quads;
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].tint, LogViewer::LevelColor(LogLevel::Info));
    EXPECT_EQ(quads[1].tint, LogViewer::LevelColor(LogLevel::Warning));
    EXPECT_EQ(quads[2].tint, LogViewer::LevelColor(LogLevel::Error));
    // y grows downwards in output pixels, so the smaller value is the higher line.
    EXPECT_LT(quads[0].center.y, quads[2].center.y) << "oldest line on top";
    viewer.Toggle();
    engine().RunFrames(1);
    EXPECT_TRUE(device->quads.empty());
}

TEST_F(UiDrawTest, ImageSpritesComeFromShapeOrBitmapAssetsAndBadPathsAreNamed) {
    auto root = engine().dataDir() / "assets";
    std::filesystem::create_directories(root / "Sprites");
    std::ofstream(root / "Sprites" / "Coin.json") << R"({"shape":"circle","fill":"#ffcc00"})";
    // Valid JSON with a shape the loader does not accept, so the error comes from the content and
    // not from a missing file.
    std::ofstream(root / "Sprites" / "Bad.json") << R"({"shape":"hexagon"})";
    engine().AddAssetRoot(root);

    Image& coin = MakeImage("Coin", {100, 100}, {64, 64});
    coin.sprite = {"Sprites/Coin"};
    Image& bad = MakeImage("Bad", {200, 100}, {64, 64});
    bad.sprite = {"Sprites/Bad"};
    Image& escape = MakeImage("Escape", {300, 100}, {64, 64});
    escape.sprite = {"../secrets"};
    // Two frames, so that an error repeated in each frame would be counted twice and fail the
    // checks below.
    engine().RunFrames(2);

    ASSERT_EQ(device->quads.size(), 1u) << "only the coin can be drawn";
    EXPECT_EQ(device->quads[0].size, (Vector2{64, 64}));
    EXPECT_EQ(Errors("Bad.json"), 1u) << "once per path, naming the file";
    // A path that climbs out of the asset root is refused, and the message quotes it as it was
    // given.
    EXPECT_EQ(Errors("sprite '../secrets': only relative asset paths"), 1u);
}

TEST_F(UiDrawTest, TheInterfaceTextSizeEnlargesEveryLabelAtOnceAndShrinksOneThatWouldOverflow) {
    struct Case {
        const char* name;
        const char* text;
        Vector2 box;
        bool bestFit;
        int normal;  // the size drawn at text scale 1
        int large;   // at 1.25
    };
    // The text scale multiplies the font size, 32 * 1.25 = 40, or for best fit the upper bound, 40
    // * 1.25 = 50. A large size of 0 means that no exact size is expected, just one from the
    // normal size up to below 40.
    const Case cases[] = {
        {"room to grow", "Level 1", {400, 100}, false, 32, 40},
        {"best fit grows its ceiling", "Level 1", {400, 100}, true, 40, 50},
        // Fits at 32 on one line but not at 40: it shrinks back instead of being cut.
        {"tight box", "Photograph", {200, 48}, false, 32, 0},
    };
    TextRenderer& text = RenderSystem::Of(engine()).text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left the scale at 1.25, so it has to be set back before the normal size
        // is measured.
        ui().labelTextScale = 1;
        Label& label = Box(c.name, nullptr, {360, 640}, c.box).AddComponent<Label>();
        label.text = c.text;
        // Without wrapping the text cannot escape to a second line, so in the tight box shrinking
        // is the only way to fit.
        label.wrap = false;
        label.bestFit = c.bestFit;
        engine().RunFrames(1);
        const int renders = label.renderCount();
        TextLayout normal = text.Layout(label.text, label.Style(1, c.box));
        EXPECT_EQ(normal.pixelSize, c.normal);
        ASSERT_TRUE(normal.fits);

        ui().labelTextScale = 1.25f;
        engine().RunFrames(1);
        EXPECT_EQ(label.renderCount(), renders + 1) << "a label on screen re-lays out the next frame";
        // The style is built anew because it carries the interface's text scale; the one used
        // above would give the old size.
        TextLayout large = text.Layout(label.text, label.Style(1, c.box));
        EXPECT_TRUE(large.fits) << large.contentWidth << "x" << large.contentHeight;
        if (c.large) EXPECT_EQ(large.pixelSize, c.large);
        else EXPECT_TRUE(large.pixelSize >= c.normal && large.pixelSize < 40) << large.pixelSize;
        engine().Destroy(&label.gameObject());
    }
}
