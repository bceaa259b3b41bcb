/*
 * Stamps shapes onto a small picture's alpha and checks which pixels are erased, how far others
 * fade and what share of the solid ones remains. Most tests start from a picture of one colour and
 * alpha, so expected results can be worked out by counting pixels. Stamps are given in pixels, in
 * fractions of the picture or in world units relative to a placed sprite. Pixel y grows downwards
 * while world y grows upwards, which matters wherever a stamp is turned or placed in the world.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/destructible/DestructibleMask.h"

using namespace vel;

namespace {

std::vector<std::uint8_t> Solid(int w, int h, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h) * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200, rgba[i + 1] = 100, rgba[i + 2] = 50, rgba[i + 3] = alpha;
    }
    return rgba;
}

// Both corners are included. Only an alpha of exactly zero counts, so faded pixels are not taken
// as erased.
int ErasedIn(const DestructibleMask& mask, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += mask.Alpha(x, y) == 0;
    return n;
}

}  // namespace

TEST(DestructibleMask, SquareStampsLeaveTheExpectedRatio) {
    struct Case {
        const char* what;
        Vector2 centre, size;
        float angle;
        // The share of 100 pixels left: a 5×5 stamp erases 25 and leaves 0.75, while a 4×4 stamp
        // centred on the corner has only 2×2 pixels inside and leaves 0.96.
        float ratio;
    } cases[] = {
        {"centre", {5, 5}, {5, 5}, 0, 0.75f},
        {"outside", {30, -20}, {5, 5}, 0, 1.0f},
        {"over the corner", {0, 0}, {4, 4}, 0, 0.96f},
        {"turned a quarter", {5, 5}, {5, 5}, 90, 0.75f},
        {"whole picture", {5, 5}, {20, 20}, 30, 0.0f},
    };
    for (const auto& c : cases) {
        DestructibleMask mask(10, 10, Solid(10, 10));
        mask.Stamp(StampShape::Solid(), c.centre, c.size, c.angle, 1);
        EXPECT_NEAR(mask.RemainingAlphaRatio(), c.ratio, 1e-6) << c.what;
    }
}

TEST(DestructibleMask, ErasedPixelsAreTransparentInTheOutput) {
    DestructibleMask mask(10, 10, Solid(10, 10));
    auto before = mask.Version();
    mask.Stamp(StampShape::Solid(), {5, 5}, {5, 5}, 0, 1);
    EXPECT_NE(mask.Version(), before);
    auto pixels = mask.MaskedPixels();
    ASSERT_EQ(pixels.size(), 400u);
    // The square reaches from 2.5 to 7.5. Column 2 has its centre at 2.5 and is erased, column 7
    // has its centre at 7.5 and is kept, so the lower edge belongs to the stamp and the upper one
    // does not. Rows behave the same.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            std::size_t i = static_cast<std::size_t>(y * 10 + x) * 4;
            // Pixels whose centres fall inside the 5×5 square around (5, 5).
            bool erased = x >= 2 && x <= 6 && y >= 2 && y <= 6;
            if (erased) {
                EXPECT_EQ(pixels[i + 3], 0) << x << "," << y;
            } else {
                EXPECT_EQ(pixels[i + 3], 255) << x << "," << y;
                EXPECT_EQ(pixels[i], 200);
            }
        }
    }
}

TEST(DestructibleMask, HardnessFadesAndStampsAccumulate) {
    DestructibleMask mask(10, 10, Solid(10, 10));
    // A stamp of hardness 0.25 keeps three quarters of the alpha: 255 × 0.75 is about 191. The
    // later one of 0.5 works on that result, not on the original, and leaves about 96.
    mask.Stamp(StampShape::Solid(), {5, 5}, {10, 10}, 0, 0.25f);
    EXPECT_NEAR(mask.Alpha(4, 4), 191, 1);
    EXPECT_FLOAT_EQ(mask.RemainingAlphaRatio(), 1) << "still above the solid threshold";
    mask.Stamp(StampShape::Solid(), {5, 5}, {10, 10}, 0, 0.5f);
    EXPECT_NEAR(mask.Alpha(4, 4), 96, 1);
    // The ratio counts whole pixels and not their alpha: at 191 each still counts as solid, at 96
    // none does, so it drops from 1 to 0 in one step.
    EXPECT_FLOAT_EQ(mask.RemainingAlphaRatio(), 0);
    EXPECT_GT(mask.MaskedPixels()[3], 0) << "faded, not gone";
    mask.Reset();
    EXPECT_FLOAT_EQ(mask.RemainingAlphaRatio(), 1);
    EXPECT_EQ(mask.Alpha(4, 4), 255);
}

TEST(DestructibleMask, RatioCountsOnlyPixelsThatWereSolid) {
    // Left half solid, right half faint: only the left half counts.
    auto rgba = Solid(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x) rgba[static_cast<std::size_t>(y * 10 + x) * 4 + 3] = 40;
    DestructibleMask mask(10, 10, rgba);
    // Five columns of ten rows have full alpha; the others, at 40, are below the solid threshold
    // from the start.
    EXPECT_EQ(mask.SolidPixelsAtStart(), 50);
    // Covers just the faint half, so the ratio must not move.
    mask.Stamp(StampShape::Solid(), {7.5f, 5}, {5, 10}, 0, 1);
    EXPECT_FLOAT_EQ(mask.RemainingAlphaRatio(), 1);
    // Covers the five solid columns over five rows, 25 of the 50 counted pixels, which leaves one
    // half.
    mask.Stamp(StampShape::Solid(), {2.5f, 5}, {5, 5}, 0, 1);
    EXPECT_FLOAT_EQ(mask.RemainingAlphaRatio(), 0.5f);

    // With no solid pixel at the start there is nothing to divide by; the ratio is then 0, the
    // same as for a picture fully erased.
    DestructibleMask empty(4, 4, Solid(4, 4, 0));
    EXPECT_FLOAT_EQ(empty.RemainingAlphaRatio(), 0);
}

TEST(DestructibleMask, TheShapeDecidesWhatIsErased) {
    // A 2×2 shape whose right column is clear: only the left half of the stamp erases.
    StampShape half{2, 2, {255, 0, 255, 0}};
    DestructibleMask mask(10, 10, Solid(10, 10));
    mask.Stamp(half, {5, 5}, {10, 10}, 0, 1);
    EXPECT_EQ(ErasedIn(mask, 0, 0, 4, 9), 50);
    EXPECT_EQ(ErasedIn(mask, 5, 0, 9, 9), 0);
    // Turned a half turn, the clear side is on the left.
    mask.Reset();
    mask.Stamp(half, {5, 5}, {10, 10}, 180, 1);
    EXPECT_EQ(ErasedIn(mask, 0, 0, 4, 9), 0);
    EXPECT_EQ(ErasedIn(mask, 5, 0, 9, 9), 50);
    // Counter-clockwise as seen: a quarter turn puts the erasing side at the bottom (larger y).
    mask.Reset();
    mask.Stamp(half, {5, 5}, {10, 10}, 90, 1);
    EXPECT_EQ(ErasedIn(mask, 0, 5, 9, 9), 50);
    EXPECT_EQ(ErasedIn(mask, 0, 0, 9, 4), 0);

    DestructibleMask other(10, 10, Solid(10, 10));
    // Centre and size are fractions of the picture here: 0.5 and 1 stand for (5, 5) and (10, 10)
    // in pixels, so the same left half is erased as in the first stamp.
    other.StampNormalized(half, {0.5f, 0.5f}, {1, 1}, 0, 1);
    EXPECT_EQ(ErasedIn(other, 0, 0, 4, 9), 50);
}

TEST(DestructibleMask, WorldStampsLandWhereTheSpriteIs) {
    struct Case {
        const char* what;
        SpritePlacement sprite;
        Vector2 centre, size;
        float angle;
        int x0, y0, x1, y1;  // the pixels expected erased, all others kept
    } cases[] = {
        // Sizes keep the stamp's edges off pixel centres: 0.2 world units a pixel.
        {"centred", {{10, 0}, {2, 2}, 0}, {10, 0}, {0.9f, 0.9f}, 0, 3, 3, 6, 6},
        {"upper right quarter", {{10, 0}, {2, 2}, 0}, {10.5f, 0.5f}, {0.9f, 0.9f}, 0, 5, 0, 9, 4},
        // Turned a quarter, the sprite's right edge points up: world up is pixel x to the right.
        {"turned sprite", {{0, 0}, {2, 2}, 90}, {0, 0.5f}, {0.7f, 0.9f}, 90, 6, 3, 8, 6},
        {"stretched sprite", {{0, 0}, {4, 2}, 0}, {-1, 0}, {1.9f, 1.9f}, 0, 0, 0, 4, 9},
    };
    for (const auto& c : cases) {
        DestructibleMask mask(10, 10, Solid(10, 10));
        // For "upper right quarter", 0.5 world units are 2.5 pixels, right and up from the middle,
        // so the centre is pixel point (7.5, 2.5). The size of 4.5 pixels then spans 5.25 to 9.75
        // and 0.25 to 4.75, which takes in the centres of columns 5 to 9 and rows 0 to 4. The
        // stretched sprite has 0.4 units a pixel across but 0.2 down.
        mask.StampWorld(StampShape::Solid(), c.sprite, c.centre, c.size, c.angle, 1);
        int expected = (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1);
        EXPECT_EQ(ErasedIn(mask, c.x0, c.y0, c.x1, c.y1), expected) << c.what;
        // The check above shows that the rectangle is fully erased; this one shows that nothing
        // outside it lost its solid state.
        EXPECT_EQ(100 - mask.SolidPixels(), expected) << c.what;
    }
}

TEST(DestructibleMask, RejectsPixelsThatDoNotMatchTheSize) {
    // A 10×10 picture needs 400 bytes, four a pixel, and a 2×2 shape needs 16.
    EXPECT_THROW(DestructibleMask(10, 10, std::vector<std::uint8_t>(99)), std::invalid_argument);
    EXPECT_THROW(StampShape::FromRgba(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
    // A shape keeps only the fourth byte of each pixel, its alpha; the colours are dropped.
    EXPECT_EQ(StampShape::FromRgba(1, 2, {0, 0, 0, 7, 0, 0, 0, 9}).alpha, (std::vector<std::uint8_t>{7, 9}));
}
