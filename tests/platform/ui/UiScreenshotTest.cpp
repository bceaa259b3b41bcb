/*
 * Draws a panel with a badge, a button and one label per language on the software device, saves
 * the picture and checks it by counting pixels. Each widget's screen rect is searched for pixels
 * that stand out from the panel's paper colour, so the test proves that something was drawn in
 * each place, not that the glyphs are right.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/SoftwareDevice.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiFixture.h"

using namespace vel;

namespace {
using UiScreenshotTest = test::UiTest;

struct Sample {
    const char* tag;
    const char* text;
};
const Sample kSamples[] = {
    {"en", "Next level"},          {"fr", "Niveau suivant"},   {"ja", "次のレベルへ。"},
    {"ko", "다음 레벨"},            {"zh-cn", "下一关"},         {"zh-tw", "下一關"},
    {"ru", "Следующий уровень"},   {"pt", "Próximo nível"},    {"id", "Level berikutnya"},
    {"es", "Siguiente nivel"},     {"vi", "Cấp độ tiếp theo"}, {"th", "ด่านต่อไป"},
};

/// Pixels inside a reference-screen rect that differ from `background`.
int Ink(const PixelBuffer& frame, Rect r, Rgba8 background) {
    // Rects have y upward and frame rows run downward, so the rows are flipped: y 1140 with height
    // 60 becomes rows 80 to 139. One frame pixel per reference unit is assumed. The threshold on
    // the summed channel differences keeps slight shade changes from counting as ink.
    int ink = 0;
    for (int y = static_cast<int>(1280 - r.y - r.height); y < static_cast<int>(1280 - r.y); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            Rgba8 p = frame.at(x, y);
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 60) ++ink;
        }
    return ink;
}
}  // namespace

TEST_F(UiScreenshotTest, PanelWithImageButtonAndLabelsInEveryLanguage) {
    RenderSystem::Of(engine()).SetDevice(std::make_unique<SoftwareDevice>());
    const Color paper{0.96f, 0.93f, 0.86f, 1};
    Image& panel = MakeImage("Panel", {360, 640}, {680, 1240});
    panel.color = paper;

    Image& badge = MakeImage("Badge", {90, 1150}, {140, 140}, &panel.transform());  // from the panel's corner
    ShapeDesc circle;
    circle.kind = ShapeKind::Circle;
    circle.gradient = ShapeGradient{{1, 0.8f, 0.2f, 1}, {0.9f, 0.4f, 0.1f, 1}};
    badge.SetShape(circle);

    std::vector<Label*> labels;
    for (std::size_t i = 0; i < std::size(kSamples); ++i) {
        // Rows are 64 apart and boxes 56 high, so no label's ink falls into another's rect.
        float y = 1040 - 64 * static_cast<float>(i);
        Label& label = Box(kSamples[i].tag, &panel.transform(), {340, y - 20}, {600, 56}).AddComponent<Label>();
        label.text = kSamples[i].text;
        label.language = kSamples[i].tag;
        label.fontSize = 34;
        labels.push_back(&label);
    }
    int clicks = 0;
    Button& button = MakeButton("Play", {340, 90}, {320, 96}, &clicks, &panel.transform());
    ShapeDesc pill;
    pill.kind = ShapeKind::RoundedRect;
    pill.size = {320, 96};
    pill.radius = 40;
    pill.fill = {0.2f, 0.55f, 0.35f, 1};
    button.gameObject().GetComponent<Image>()->SetShape(pill);
    Label& caption = Box("Caption", &button.transform(), {160, 48}, {320, 96}).AddComponent<Label>();
    caption.text = "Play";
    caption.color = Color::white();
    caption.fontSize = 40;

    engine().RunFrames(1);
    auto path = test::OutputPath("ui_panel_languages.png").string();
    ASSERT_TRUE(RenderSystem::Of(engine()).SaveScreenshot(path));
    auto frame = RenderSystem::Of(engine()).device()->ReadPixels();
    ASSERT_TRUE(frame);
    Rgba8 background = Rgba8::From(paper);
    for (Label* label : labels) {
        SCOPED_TRACE(label->language);
        int ink = Ink(*frame, label->gameObject().GetComponent<UiRect>()->ScreenRect(), background);
        EXPECT_GT(ink, 150);
    }
    // The rounded corners cut only about 1,400 of the 30,720 pixels, so half is a loose bound.
    EXPECT_GT(Ink(*frame, button.gameObject().GetComponent<UiRect>()->ScreenRect(), background), 320 * 96 / 2);
    // The badge's centre is (20 + 90, 20 + 1150) = (110, 1170) on screen. This 60 px square around
    // it lies wholly within the circle's radius of 70, so nearly all its 3600 pixels must be ink.
    EXPECT_GT(Ink(*frame, {80, 1140, 60, 60}, background), 3000) << "the badge";
    EXPECT_EQ(Errors(), 0u);
}
