#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/NullDevice.h"
#include "platform/render/TextureCache.h"

using namespace vel;
using nlohmann::json;

namespace {

ShapeDesc Circle(const char* fill) {
    return ShapeDesc::FromJson(json{{"shape", "circle"}, {"size", {1, 1}}, {"fill", fill}});
}

}  // namespace

TEST(TextureCache, BakesAShapeOncePerSizeStep) {
    NullDevice device;
    TextureCache cache(device);
    Texture first = cache.Shape(Circle("#f00"), 100, 100);
    EXPECT_TRUE(device.IsAlive(first));
    EXPECT_EQ(cache.Shape(Circle("#f00"), 100, 100), first);
    EXPECT_EQ(cache.Shape(Circle("#f00"), 99.5f, 100.2f), first);  // same step: stretched, not re-baked
    EXPECT_EQ(cache.Bakes(), 1u);
    EXPECT_GE(first.width, 100);

    EXPECT_NE(cache.Shape(Circle("#0f0"), 100, 100), first);
    EXPECT_NE(cache.Shape(Circle("#f00"), 200, 200), first);
    EXPECT_EQ(cache.Bakes(), 3u);
    EXPECT_EQ(device.TextureCount(), 3u);
}

TEST(TextureCache, SizeStepsStretchByAtMostAnEighth) {
    for (float px : {1.0f, 7.0f, 16.0f, 17.0f, 100.0f, 129.0f, 1000.0f, 4096.0f}) {
        int side = TextureCache::BakeSide(px);
        EXPECT_GE(side, px);
        EXPECT_LE(side, std::max(px * 1.125f, px + 1));
    }
    EXPECT_EQ(TextureCache::BakeSide(0.2f), 1);
    EXPECT_EQ(TextureCache::BakeSide(1e9f), 4096);
}

TEST(TextureCache, ReleasesLeastRecentlyUsedShapesOverBudget) {
    NullDevice device;
    const std::size_t side = TextureCache::BakeSide(100);
    TextureCache cache(device, side * side * 4 * 2);  // room for two bakes
    Texture red = cache.Shape(Circle("#f00"), 100, 100);
    cache.NextFrame();
    Texture green = cache.Shape(Circle("#0f0"), 100, 100);
    cache.NextFrame();
    cache.Shape(Circle("#f00"), 100, 100);  // red used again, green is now the oldest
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
    EXPECT_FALSE(cache.File("/nonexistent/ghost.png"));
    EXPECT_EQ(capture.Count(LogLevel::Error, "/nonexistent/ghost.png"), 1u);
}

TEST(TextureCache, ReleasesItsTexturesWithIt) {
    NullDevice device;
    {
        TextureCache cache(device);
        cache.Shape(Circle("#f00"), 10, 10);
        EXPECT_EQ(device.TextureCount(), 1u);
    }
    EXPECT_EQ(device.TextureCount(), 0u);
}
