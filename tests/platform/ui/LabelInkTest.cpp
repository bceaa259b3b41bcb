// A label's texture holds only its ink, drawn where the laid-out box put it: the quad is the ink
// box, and the picture is the one the whole box drew.
#include <algorithm>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "platform/render/SoftwareDevice.h"
#include "platform/text/TextRenderer.h"
#include "platform/ui/RecordingDevice.h"
#include "platform/ui/UiFixture.h"

using namespace vel;

namespace {

int Difference(Rgba8 a, Rgba8 b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// Where the text's ink lies in a frame: its weight (difference from the background) and its box.
struct Ink {
    double mass = 0, centreX = 0, centreY = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

Ink InkOf(const PixelBuffer& frame, Rgba8 background) {
    Ink ink;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            int d = Difference(frame.at(x, y), background);
            if (d == 0) continue;
            ink.mass += d;
            ink.centreX += static_cast<double>(d) * x;
            ink.centreY += static_cast<double>(d) * y;
            if (d < 32) continue;  // faint edge pixels are where resampling differs
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    if (ink.mass > 0) {
        ink.centreX /= ink.mass;
        ink.centreY /= ink.mass;
    }
    return ink;
}

class LabelInkTest : public test::UiTest {
protected:
    Label& Caption(Vector2 box) {
        Label& label = Box("Caption", nullptr, {360, 640}, box).AddComponent<Label>();
        label.text = "Tap to start";
        label.fontSize = 40;
        label.color = {1, 0.85f, 0.4f, 1};
        return label;
    }
    PixelBuffer Frame() {
        RenderSystem& system = RenderSystem::Of(engine());
        system.RenderFrame();
        return *system.device()->ReadPixels();
    }
};

TEST_F(LabelInkTest, TheDrawnQuadIsTheInkBoxInsideTheLaidOutBox) {
    auto owned = std::make_unique<test::RecordingDevice>();
    test::RecordingDevice* device = owned.get();
    RenderSystem::Of(engine()).SetDevice(std::move(owned));
    for (TextAnchor anchor : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        SCOPED_TRACE(static_cast<int>(anchor));
        Label& label = Caption({400, 100});
        label.alignment = anchor;
        engine().RunFrames(1);
        ASSERT_EQ(device->quads.size(), 1u);
        const QuadDraw& q = device->quads[0];
        EXPECT_TRUE(DrawsAtTextureSize(q)) << q.size.x << "x" << q.size.y << " for " << q.texture.width << "x" << q.texture.height;
        EXPECT_LT(q.size.x, 300);
        EXPECT_LT(q.size.y, 60);
        float left = q.center.x - q.size.x / 2, right = q.center.x + q.size.x / 2;
        float top = q.center.y - q.size.y / 2, bottom = q.center.y + q.size.y / 2;
        EXPECT_GE(left, 160);
        EXPECT_LE(right, 560);
        EXPECT_GE(top, 590);
        EXPECT_LE(bottom, 690);
        // Where the anchor puts the text: against the box's edge, or across its middle.
        if (anchor == TextAnchor::UpperLeft) {
            EXPECT_LT(left, 165);
        } else if (anchor == TextAnchor::LowerRight) {
            EXPECT_GT(right, 555);
        } else {
            EXPECT_NEAR(q.center.x, 360, 2);
        }
        engine().Destroy(&label.gameObject());
        engine().RunFrames(1);
    }
}

TEST_F(LabelInkTest, ThePictureIsTheOneTheWholeBoxDrew) {
    RenderSystem& system = RenderSystem::Of(engine());
    system.SetDevice(std::make_unique<SoftwareDevice>());
    struct Case {
        const char* name;
        float turn, scale;
        TextAnchor anchor;  // off the middle, so a misplaced ink box shows
        bool exact;
    };
    const Case cases[] = {{"upright", 0, 1, TextAnchor::UpperLeft, true},
                          {"turned", 30, 1, TextAnchor::UpperLeft, false},
                          {"grown", 0, 1.5f, TextAnchor::LowerRight, false},
                          {"upside down", 180, 1, TextAnchor::MiddleLeft, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label& label = Caption({400, 100});
        label.alignment = c.anchor;
        label.transform().set_localEulerAngles({0, 0, c.turn});
        label.transform().set_localScale({c.scale, c.scale, 1});
        PixelBuffer cropped = Frame();

        // The same text as one texture of the whole box, drawn over the box.
        TextImage whole = system.text().Rasterize(label.text, label.Style(1, {400, 100}));
        PixelBuffer pixels(whole.width, whole.height);
        std::memcpy(pixels.data(), whole.pixels.data(), whole.pixels.size());
        QuadDraw box;
        box.texture = system.device()->CreateTexture(pixels);
        box.center = {360, 640};
        box.size = {400 * c.scale, 100 * c.scale};
        box.rotation = c.turn;
        box.tint = label.color;  // the texture is white; a label's colour is its tint
        std::string text = label.text;
        label.text.clear();
        auto overlay = system.AddOverlay(0, [&](RenderContext& context) { context.device().DrawQuad(box); });
        PixelBuffer reference = Frame();
        system.RemoveOverlay(overlay);
        system.device()->DestroyTexture(box.texture);

        const Rgba8 background = reference.at(0, 0);
        Ink drawn = InkOf(cropped, background), boxed = InkOf(reference, background);
        EXPECT_GT(boxed.mass, 1000) << "the reference shows the text";
        // Turned or scaled, the two textures are resampled on different grids and SDL's software
        // renderer puts each quad on whole pixels, so edges differ and the ink may move by a pixel;
        // where it lies and how much of it there is stay.
        EXPECT_NEAR(drawn.mass, boxed.mass, boxed.mass * 0.05);
        EXPECT_NEAR(drawn.centreX, boxed.centreX, 1.0);
        EXPECT_NEAR(drawn.centreY, boxed.centreY, 1.0);
        EXPECT_NEAR(drawn.minX, boxed.minX, 2);
        EXPECT_NEAR(drawn.maxX, boxed.maxX, 2);
        EXPECT_NEAR(drawn.minY, boxed.minY, 2);
        EXPECT_NEAR(drawn.maxY, boxed.maxY, 2);
        if (c.exact) {
            int differing = 0;
            for (int y = 0; y < reference.height(); ++y)
                for (int x = 0; x < reference.width(); ++x) differing += Difference(cropped.at(x, y), reference.at(x, y)) > 1;
            EXPECT_EQ(differing, 0) << "upright and at its size, pixel for pixel";
        }
        engine().Destroy(&label.gameObject());
        engine().RunFrames(1);
    }
}

}  // namespace
