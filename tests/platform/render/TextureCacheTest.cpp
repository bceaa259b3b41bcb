/*
 * Checks when a texture cache bakes a shape, when it answers with an earlier bake, and when it
 * lets textures go. The tests call Shape as a renderer would and mark the end of each frame with
 * NextFrame, because settling is counted in frames. Most use a NullDevice, which can still tell
 * which textures are alive; the copy test uses a SoftwareDevice, since it needs real pixels. The
 * device is declared before the cache in each test, so it is destroyed after it and is still there
 * when the cache releases its textures.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/NullDevice.h"
#include "platform/render/ShapeBaker.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/render/TextureCache.h"

using namespace vel;
using nlohmann::json;

namespace {

ShapeDesc Circle(const char* fill) {
    return ShapeDesc::FromJson(json{{"shape", "circle"}, {"size", {1, 1}}, {"fill", fill}});
}

}  // namespace

TEST(TextureCache, BakesAShapeAtTheSizeItIsDrawn) {
    NullDevice device;
    TextureCache cache(device);
    struct Case {
        float width, height;
        int bakedWidth, bakedHeight;
    };
    // The sides are rounded, made positive and kept within 1 to 4096 pixels: 57.6 gives 58, -30
    // gives 30, 0.2 gives 1 and 1e9 gives 4096.
    const Case cases[] = {
        {100, 100, 100, 100}, {100.4f, 57.6f, 100, 58}, {-30, 12, 30, 12},  // a mirrored draw has a negative size
        {0.2f, 0.2f, 1, 1}, {1e9f, 2, 4096, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Texture t = cache.Shape(Circle("#f00"), c.width, c.height);
        EXPECT_EQ(t.width, c.bakedWidth);
        EXPECT_EQ(t.height, c.bakedHeight);
        EXPECT_EQ(cache.Shape(Circle("#f00"), c.width, c.height), t) << "the same draw: the same bake";
        cache.NextFrame();  // each size is its own settled draw
        cache.NextFrame();
        cache.NextFrame();
    }
    EXPECT_EQ(cache.Bakes(), std::size(cases));
    // Red at 100 x 100 was baked by the first case and is still held, so only green is new: 5
    // bakes become 6.
    EXPECT_NE(cache.Shape(Circle("#0f0"), 100, 100), cache.Shape(Circle("#f00"), 100, 100));
    EXPECT_EQ(cache.Bakes(), std::size(cases) + 1);
}

TEST(TextureCache, ADrawnSizeThatChangesAndStaysIsBakedOnceWhenItSettles) {
    NullDevice device;
    TextureCache cache(device);
    Texture first = cache.Shape(Circle("#f00"), 100, 100);
    cache.NextFrame();
    std::vector<Texture> drawn;
    // Six frames must be at least kSettleFrames, because the settled bake is read from that many
    // frames into the list. 106 over 100 is a stretch of 1.06, small enough for the old bake to
    // stand in meanwhile.
    for (int frame = 0; frame < 6; ++frame) {
        drawn.push_back(cache.Shape(Circle("#f00"), 106, 106));
        cache.NextFrame();
    }
    for (int frame = 0; frame + 1 < TextureCache::kSettleFrames; ++frame)
        EXPECT_EQ(drawn[frame], first) << "frame " << frame << ": still changing, the old bake is stretched";
    // The new size is baked on the kSettleFrames-th frame in a row that draws it, which is this
    // index when counting from 0.
    Texture settled = drawn[TextureCache::kSettleFrames - 1];
    EXPECT_EQ(settled.width, 106);
    EXPECT_EQ(settled.height, 106);
    for (std::size_t frame = TextureCache::kSettleFrames; frame < drawn.size(); ++frame) EXPECT_EQ(drawn[frame], settled);
    EXPECT_EQ(cache.Bakes(), 2u) << "re-baked once";

    // A size that comes and goes is not settled: its count starts again after a frame without it.
    for (float side : {112.0f, 106.0f, 112.0f, 106.0f}) {
        cache.Shape(Circle("#f00"), side, side);
        cache.NextFrame();
    }
    EXPECT_EQ(cache.Bakes(), 2u);
    // The loop ended on 106, so this is again the first frame in a row at 112. Of the bakes at 100
    // and 106 the second is nearer, hence the settled texture.
    EXPECT_EQ(cache.Shape(Circle("#f00"), 112, 112), settled) << "not yet: borrowed from the nearest bake";
}

TEST(TextureCache, AScaleTweenBakesAFewTimesNotEveryFrame) {
    NullDevice device;
    TextureCache cache(device);
    const int frames = 60;
    Texture last;
    // The size reaches 300 at frame 60 and is then drawn unchanged for kSettleFrames more frames,
    // long enough to earn a bake of its own.
    for (int frame = 0; frame <= frames + TextureCache::kSettleFrames; ++frame) {
        // Grows by 200 / 60, about 3.3 pixels a frame: 100 at frame 0, 200 at frame 30. The min
        // holds it at 300 afterwards.
        float side = 100 + 200 * std::min(1.0f, static_cast<float>(frame) / frames);
        last = cache.Shape(Circle("#f00"), side, side);
        // A bake may be smaller or larger than the draw, so the ratio is taken both ways and the
        // greater one counts. The 0.01 of slack allows for bakes having whole-pixel sides.
        float stretch = std::max(side / last.width, last.width / side);
        EXPECT_LE(stretch, TextureCache::kMaxStretch + 0.01f) << "frame " << frame;
        cache.NextFrame();
    }
    EXPECT_EQ(last.width, 300) << "the size it ends at gets its own bake";
    // Each bake covers an eighth either way: about log(3) / log(1.125) of them on the way, and the end.
    EXPECT_LE(cache.Bakes(), 12u);
}

TEST(TextureCache, ABakedShapeIsCopiedPixelForPixelNotScaled) {
    SoftwareDevice device(200, 200);
    TextureCache cache(device);
    const ShapeDesc ring = ShapeDesc::FromJson(
        json{{"shape", "circle"}, {"size", {1, 1}}, {"fill", "#fff"}, {"outline", {{"color", "#000"}, {"width", 0.1}}}});
    QuadDraw quad;
    quad.center = {80.3f, 90.8f};
    quad.size = {57.4f, 63.2f};
    quad.texture = cache.Shape(ring, quad.size.x, quad.size.y);
    ASSERT_EQ(quad.texture.width, 57);
    ASSERT_EQ(quad.texture.height, 63);
    device.BeginFrame(Color{0, 0, 0, 0});
    device.DrawQuad(quad);
    // The quad asks for 57.4 x 63.2 and the texture is 57 x 63; a difference of less than a pixel
    // must not count as scaling.
    EXPECT_EQ(device.Stats().scaledQuads, 0u);
    PixelBuffer frame = *device.ReadPixels();
    PixelBuffer baked = ShapeBaker::Bake(ring, 57, 63);
    // Drawn over transparent black, the frame's alpha is the texture's (blending rounds by a level),
    // on whole pixels; a resampled copy would differ by far more along the ring's edges.
    const int left = static_cast<int>(std::round(80.3f - 57 / 2.0f)), top = static_cast<int>(std::round(90.8f - 63 / 2.0f));
    // Left is round(80.3 - 28.5) = 52 and top is round(90.8 - 31.5) = 59, so frame pixel (52, 59)
    // is compared with baked pixel (0, 0).
    int worst = 0;
    for (int y = 0; y < 63; ++y)
        for (int x = 0; x < 57; ++x) worst = std::max(worst, std::abs(frame.at(left + x, top + y).a - baked.at(x, y).a));
    EXPECT_LE(worst, 1);

    quad.size = {80, 80};  // stretched on purpose: counted
    device.DrawQuad(quad);
    EXPECT_EQ(device.Stats().scaledQuads, 1u);
}

TEST(TextureCache, ReleasesLeastRecentlyUsedShapesOverBudget) {
    NullDevice device;
    const std::size_t side = TextureCache::BakeSide(100);
    // The budget is in bytes at 4 bytes a pixel: with a side of 100, two bakes take 100 * 100 * 4
    // * 2 = 80,000.
    TextureCache cache(device, side * side * 4 * 2);  // room for two bakes
    Texture red = cache.Shape(Circle("#f00"), 100, 100);
    cache.NextFrame();
    Texture green = cache.Shape(Circle("#0f0"), 100, 100);
    cache.NextFrame();
    cache.Shape(Circle("#f00"), 100, 100);  // red used again, green is now the oldest
    // The third bake goes over the budget. Red and blue were both drawn in this frame and green in
    // the one before, so green is the one to go.
    Texture blue = cache.Shape(Circle("#00f"), 100, 100);
    cache.NextFrame();
    EXPECT_TRUE(device.IsAlive(red));
    EXPECT_FALSE(device.IsAlive(green));
    EXPECT_TRUE(device.IsAlive(blue));
    EXPECT_EQ(cache.ShapeCount(), 2u);
}

TEST(TextureCache, MissingFileGivesNothingAndIsReportedOnce) {
    NullDevice device;
    TextureCache cache(device);
    ScopedLogCapture capture;
    EXPECT_FALSE(cache.File("/nonexistent/ghost.png"));
    // The failure is remembered: the second request gives nothing again but adds no second error
    // to the log.
    EXPECT_FALSE(cache.File("/nonexistent/ghost.png"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "/nonexistent/ghost.png"), 1u);
}

TEST(TextureCache, ReleasesItsTexturesWithIt) {
    NullDevice device;
    {
        // The inner scope destroys the cache while the device lives on, so the device can be asked
        // afterwards how many textures remain.
        TextureCache cache(device);
        cache.Shape(Circle("#f00"), 10, 10);
        EXPECT_EQ(device.TextureCount(), 1u);
    }
    EXPECT_EQ(device.TextureCount(), 0u);
}
