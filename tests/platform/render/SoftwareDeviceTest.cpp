/*
 * Draws small scenes with the software device and checks single pixels of the frame it reads back.
 * Each scene follows the same order: create textures, begin a frame, draw, then copy the pixels
 * out before the next frame begins. Quad positions are centres in output pixels with y pointing
 * down, so the expected points can be worked out by hand from the draw calls. The last test also
 * takes a frame through a PNG file and back.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/PngFile.h"
#include "platform/render/ShapeBaker.h"
#include "platform/render/SoftwareDevice.h"

using namespace vel;
using nlohmann::json;

namespace {

PixelBuffer Solid(int w, int h, Rgba8 color) {
    PixelBuffer image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.set(x, y, color);
    return image;
}

// Left half red, right half blue: shows where rotation and flips put the texture's left side.
PixelBuffer Halves() {
    PixelBuffer image(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) image.set(x, y, x < 10 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 255});
    return image;
}

// Compares red, green and blue only; alpha appears in the trace but is not checked. The tolerance
// absorbs rounding from blending and filtering.
void ExpectPixel(const PixelBuffer& frame, int x, int y, Rgba8 expected, int tolerance = 2) {
    Rgba8 p = frame.at(x, y);
    SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y << " is " << int(p.r) << "," << int(p.g) << ","
                                    << int(p.b) << "," << int(p.a));
    EXPECT_NEAR(p.r, expected.r, tolerance);
    EXPECT_NEAR(p.g, expected.g, tolerance);
    EXPECT_NEAR(p.b, expected.b, tolerance);
}

constexpr Rgba8 kBlack{0, 0, 0, 255};

// The test framework builds a new fixture for each test, so textures and frames do not carry over
// between them.
class SoftwareDeviceTest : public testing::Test {
protected:
    SoftwareDevice device{180, 320};  // the reference aspect: no bars
};

}  // namespace

TEST_F(SoftwareDeviceTest, DrawsRotatedFlippedTintedQuadsWhereExpected) {
    Texture halves = device.CreateTexture(Halves());
    struct Case { float rotation; bool flipX; Vector2 red, blue; };
    // The quad is 80x40 around (100, 100); "red"/"blue" are points 20 px from the centre.
    const Case cases[] = {
        {0, false, {80, 100}, {120, 100}},
        {0, true, {120, 100}, {80, 100}},
        {90, false, {100, 120}, {100, 80}},   // counter-clockwise: the left side turns down
        {-90, false, {100, 80}, {100, 120}},
        {180, false, {120, 100}, {80, 100}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " flip " << c.flipX);
        device.BeginFrame(Color::black());
        device.DrawQuad({halves, {100, 100}, {80, 40}, c.rotation, c.flipX, false, Color::white()});
        // The frame is a copy of its own, so it stays valid while the loop goes on to draw the
        // next case.
        auto frame = *device.ReadPixels();
        ExpectPixel(frame, int(c.red.x), int(c.red.y), {255, 0, 0, 255});
        ExpectPixel(frame, int(c.blue.x), int(c.blue.y), {0, 0, 255, 255});
    }
    // Tint multiplies colour, its alpha blends over the frame.
    Texture white = device.CreateTexture(Solid(8, 8, {255, 255, 255, 255}));
    device.BeginFrame({0, 0, 1, 1});
    // Turned by 90 degrees, the 80x40 quad covers x 80 to 120 and y 60 to 140. So 35 px below the
    // centre is inside and 35 px to the right is outside. Half yellow over blue leaves half of
    // every channel, about 128.
    device.DrawQuad({white, {100, 100}, {80, 40}, 90, false, false, {1, 1, 0, 0.5f}});
    auto frame = *device.ReadPixels();
    ExpectPixel(frame, 100, 135, {128, 128, 128, 255});  // yellow at half over blue
    ExpectPixel(frame, 135, 100, {0, 0, 255, 255});      // rotated away: still the clear colour
}

TEST_F(SoftwareDeviceTest, BakedShapeKeepsItsEdgesAndGradient) {
    auto shape = ShapeDesc::FromJson(json::parse(R"({"shape":"circle","size":[1,1],"gradient":["#ff0000","#0000ff"]})"));
    Texture circle = device.CreateTexture(ShapeBaker::Bake(shape, 100, 100));
    device.BeginFrame(Color::black());
    device.DrawQuad({circle, {100, 100}, {100, 100}});
    auto frame = *device.ReadPixels();
    EXPECT_GT(frame.at(100, 55).r, 200);  // near the top: red
    EXPECT_GT(frame.at(100, 145).b, 200);  // near the bottom: blue
    // This point is 45 px from the centre on both axes, about 64 px away, beyond the 50 px radius.
    ExpectPixel(frame, 55, 55, kBlack);    // outside the circle, inside its box
    int partial = 0;
    // Row 70 lies about 30 px above the centre, where the circle's left edge is near x = 60, so
    // the scan crosses it once.
    for (int x = 50; x < 100; ++x) {
        Rgba8 p = frame.at(x, 70);  // where the edge crosses pixels at a slant
        // Red and blue add up to about 255 anywhere inside the gradient and to 0 on the black
        // background. A sum in between therefore means partial coverage, whatever the gradient's
        // colour at that height.
        partial += p.r + p.b > 20 && p.r + p.b < 230;
    }
    EXPECT_GE(partial, 1);  // the anti-aliased edge survives drawing
}

TEST_F(SoftwareDeviceTest, LineCarriesItsGradientAndWidths) {
    device.BeginFrame(Color::black());
    // The width grows from 4 to 20 along 160 px. At x = 15 it is about 4.5, so y = 106 is outside
    // the line; at x = 165 it is about 19.5, reaching nearly 10 px either side, so y = 106 is
    // inside.
    device.DrawLine({{{10, 100}, {170, 100}}, 4, 20, ColorGradient::TwoColor({1, 0, 0, 1}, {0, 0, 1, 1})});
    device.DrawLine({{{10, 20}, {90, 40}, {170, 20}}, 6, 6, ColorGradient::Solid({0, 1, 0, 1})});
    auto frame = *device.ReadPixels();
    EXPECT_GT(frame.at(15, 100).r, 200);
    EXPECT_LT(frame.at(15, 100).b, 60);
    EXPECT_GT(frame.at(165, 100).b, 200);
    EXPECT_LT(frame.at(165, 100).r, 60);
    ExpectPixel(frame, 15, 106, kBlack);          // the start is thin...
    EXPECT_GT(frame.at(165, 106).b, 200);         // ...the end is wide
    EXPECT_GT(frame.at(90, 40).g, 200);           // through the bend
    EXPECT_GT(frame.at(50, 30).g, 200);
    // Lies 20 px below the bend, so a joint that shot out into a spike would show up here.
    ExpectPixel(frame, 90, 60, kBlack);
}

TEST_F(SoftwareDeviceTest, MaskShowsTheGroupOnlyInsideOrOnlyOutside) {
    auto circleShape = ShapeDesc::FromJson(json::parse(R"({"shape":"circle","size":[1,1]})"));
    Texture circle = device.CreateTexture(ShapeBaker::Bake(circleShape, 60, 60));
    Texture white = device.CreateTexture(Solid(4, 4, {255, 255, 255, 255}));
    // The two circles cover x 15 to 75 and 105 to 165 and do not touch. Both have to act together
    // as one mask, and the gap at x = 90 must count as outside.
    const QuadDraw masks[] = {{circle, {45, 100}, {60, 60}}, {circle, {135, 100}, {60, 60}}};
    struct Case { MaskInteraction interaction; Rgba8 inMask, outOfMask; };
    const Case cases[] = {
        {MaskInteraction::VisibleInside, {128, 0, 128, 255}, {0, 0, 255, 255}},
        {MaskInteraction::VisibleOutside, {0, 0, 255, 255}, {128, 0, 128, 255}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.interaction == MaskInteraction::VisibleInside ? "inside" : "outside");
        device.BeginFrame({0, 0, 1, 1});
        device.BeginMasked(c.interaction, masks);
        // Half-clear red over blue gives (128, 0, 128) where the group shows, so the check also
        // catches a group that is blended twice or drawn opaque.
        device.DrawQuad({white, {90, 100}, {170, 180}, 0, false, false, {1, 0, 0, 0.5f}});  // half-clear red
        device.EndMasked();
        // Sits outside both circles, so in the inside case it would vanish if masking outlived
        // EndMasked.
        device.DrawQuad({white, {90, 250}, {20, 20}});  // after the group: unmasked again
        auto frame = *device.ReadPixels();
        ExpectPixel(frame, 45, 100, c.inMask, 3);
        ExpectPixel(frame, 135, 100, c.inMask, 3);
        ExpectPixel(frame, 90, 40, c.outOfMask, 3);
        ExpectPixel(frame, 90, 100, c.outOfMask, 3);  // between the two masks
        ExpectPixel(frame, 5, 220, {0, 0, 255, 255});   // outside the group: untouched
        ExpectPixel(frame, 90, 250, {255, 255, 255, 255});
    }
}

TEST_F(SoftwareDeviceTest, FillRectBlendsAndBarsStayBlack) {
    device.BeginFrame(Color::white());
    device.FillRect({0, 0, 90, 320}, {0, 0, 0, 0.5f});
    auto frame = *device.ReadPixels();
    ExpectPixel(frame, 45, 50, {128, 128, 128, 255});
    ExpectPixel(frame, 135, 50, {255, 255, 255, 255});

    SoftwareDevice wide(400, 640);  // wider than 9:16: bars left and right
    auto view = wide.View();
    // The height limits the scale: 640 / 1280 = 0.5 makes the view 360 wide, leaving (400 - 360) /
    // 2 = 20 on each side.
    EXPECT_EQ(view.viewport, (Rect{20, 0, 360, 640}));
    EXPECT_FLOAT_EQ(view.Scale(), 0.5f);
    wide.BeginFrame(Color::white());
    wide.FillRect({0, 0, 400, 640}, {1, 0, 0, 1});  // clipped to the view
    auto letterboxed = *wide.ReadPixels();
    // The frame was cleared to white and then filled with red across the full output, so black
    // here shows that neither reached the bars.
    ExpectPixel(letterboxed, 10, 300, kBlack);
    ExpectPixel(letterboxed, 390, 300, kBlack);
    ExpectPixel(letterboxed, 200, 300, {255, 0, 0, 255});
}

TEST_F(SoftwareDeviceTest, SavesAPngThatReadsBackAsTheFrame) {
    Texture halves = device.CreateTexture(Halves());
    device.BeginFrame({0.2f, 0.4f, 0.6f, 1});
    device.DrawQuad({halves, {70, 120}, {60, 30}, 30});
    // Copied before Present, while SavePng runs after it, so the saved picture must still be the
    // frame that was presented.
    auto frame = *device.ReadPixels();
    device.Present();
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    auto path = (std::filesystem::temp_directory_path() / ("velmora-render-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(device.SavePng(path));
    std::string error;
    auto read = LoadPngFile(path, error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->width(), 180);
    ASSERT_EQ(read->height(), 320);
    // Compares every byte, with no tolerance. The size assertions above come first because the
    // length is taken from the loaded image alone.
    EXPECT_TRUE(std::equal(read->data(), read->data() + read->pitch() * read->height(), frame.data()));
    Texture loaded = device.LoadPng(path);
    EXPECT_EQ(loaded.width, 180);
    std::filesystem::remove(path);

    ScopedLogCapture capture;
    // A folder that does not exist makes the write fail; the result must be false and the log must
    // name the path.
    EXPECT_FALSE(device.SavePng("/nonexistent-dir/out.png"));
    EXPECT_TRUE(capture.Contains("/nonexistent-dir/out.png"));
}
