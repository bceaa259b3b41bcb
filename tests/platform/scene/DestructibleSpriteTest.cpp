/*
 * Erases parts of sprites with stamps and checks the result in two ways: the share of alpha that
 * remains, and the pixels of a rendered frame. Stamps are given in world units and go through
 * StampAll, which offers them to the sprites of the whole engine, or straight to one component
 * through Stamp. The tests cover plain, transformed and bitmap sprites, inactive ones, and a
 * component with no sprite to work on.
 */
#include "platform/scene/DestructibleSprite.h"

#include <filesystem>

#include "platform/render/PngFile.h"
#include "SceneFixture.h"

using namespace vel;
using test::Near;

namespace {
using DestructibleSpriteTest = test::SceneTest;
constexpr Rgba8 kWhite{255, 255, 255, 255};
}  // namespace

TEST_F(DestructibleSpriteTest, StampAtTheCentreLeavesThreeQuartersAndRendersTransparent) {
    SpriteRenderer& wall = Square("wall", Color::white(), {0, 0, 0}, 10);
    auto& picture = wall.gameObject().AddComponent<DestructibleSprite>();
    Frame();  // uploaded once before any stamp
    EXPECT_FLOAT_EQ(picture.RemainingAlphaRatio(), 1.0f);

    // The square spans -5 to 5 on both axes, so a stamp centred on (20, 20) misses it and must
    // leave the ratio at exactly 1.
    DestructibleSprite::StampAll(engine(), StampShape::Solid(), {20, 20}, {5, 5}, 0, 1);  // off the picture
    EXPECT_FLOAT_EQ(picture.RemainingAlphaRatio(), 1.0f);

    DestructibleSprite::StampAll(engine(), StampShape::Solid(), {0, 0}, {5, 5}, 0, 1);
    // The stamp takes 5 x 5 out of 10 x 10 units: 1 - 25 / 100 = 0.75.
    EXPECT_NEAR(picture.RemainingAlphaRatio(), 0.75f, 0.01f);
    PixelBuffer frame = Frame();
    EXPECT_TRUE(Near(At(frame, {0, 0}), Background()));
    // The hole reaches 2.5 units from the centre, so 2.2 lies inside it and 2.8 outside. The
    // texture had already been uploaded, so this also shows that a later stamp reaches the screen.
    EXPECT_TRUE(Near(At(frame, {2.2f, -2.2f}), Background()));
    EXPECT_TRUE(Near(At(frame, {2.8f, 0}), kWhite));
    EXPECT_TRUE(Near(At(frame, {-4.5f, 4.5f}), kWhite));
}

TEST_F(DestructibleSpriteTest, StampLandsWhereItIsSeenOnAMovedTurnedAndFlippedSprite) {
    struct Case {
        const char* name;
        Vector3 position;
        float rotation;
        bool flipX;
        Vector3 scale;
    };
    const Case cases[] = {
        {"moved", {2, -3, 0}, 0, false, {1, 1, 1}},
        {"turned", {0, 0, 0}, 30, false, {1, 1, 1}},
        {"flipped", {0, 0, 0}, 0, true, {1, 1, 1}},
        {"mirrored and scaled", {1, 1, 0}, 0, false, {-1.5f, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().BeginNewScene(c.name);
        // Left half white, right half transparent: a stamp on the white must erase what is seen.
        SpriteRenderer& s = Square("half", Color::white(), c.position, 4);
        s.sprite.shape.kind = ShapeKind::Polygon;
        // The points fill x from -1 to 0 of a shape 2 wide, which is the left half. Drawn at 4 x 4
        // units, the white part is 2 wide and 4 high before the transform.
        s.sprite.shape.points = {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}};
        s.sprite.shape.size = {2, 2};
        s.sprite.size = {4, 4};
        s.flipX = c.flipX;
        s.transform().set_eulerAngles({0, 0, c.rotation});
        s.transform().set_localScale(c.scale);
        auto& picture = s.gameObject().AddComponent<DestructibleSprite>();
        // Find a white world point, then stamp it.
        PixelBuffer frame = Frame();
        // A value far outside the search area stands for "not found". The outer loop tests it as
        // well, because the break below leaves only the inner loop.
        Vector2 white{-100, -100};
        for (float y = -3; y <= 3 && white.x < -50; y += 0.25f)
            for (float x = -3; x <= 3; x += 0.25f) {
                Vector2 p{c.position.x + x, c.position.y + y};
                bool clear = true;
                // A 1 x 1 stamp reaches 0.5 to each side, so asking for white 0.7 away in four
                // directions keeps it off the edge of the white half.
                for (Vector2 d : {Vector2{0.7f, 0}, {-0.7f, 0}, {0, 0.7f}, {0, -0.7f}, {0, 0}})
                    clear = clear && Near(At(frame, p + d), kWhite);
                if (clear) { white = p; break; }
            }
        ASSERT_GT(white.x, -50);
        float before = picture.RemainingAlphaRatio();
        DestructibleSprite::StampAll(engine(), StampShape::Solid(), white, {1, 1}, 0, 1);
        // The point was found in the rendered picture, not worked out from the transform. A stamp
        // that ignored the flip would fall on the transparent half and leave the ratio unchanged.
        EXPECT_LT(picture.RemainingAlphaRatio(), before);
        EXPECT_TRUE(Near(At(Frame(), white), Background()));
    }
}

TEST_F(DestructibleSpriteTest, OnlyActiveSpritesAreStampedAndABitmapUsesItsPixels) {
    std::filesystem::path root = engine().dataDir() / "assets";
    std::filesystem::create_directories(root / "Pictures");
    PixelBuffer image(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) image.set(x, y, {200, 100, 50, 255});
    std::string error;
    ASSERT_TRUE(SavePngFile((root / "Pictures/Photo.png").string(), image, error)) << error;
    // From here on "Pictures/Photo" resolves to the file just written; the reference leaves out
    // the extension.
    engine().AddAssetRoot(root);

    SpriteRenderer& photo = Square("photo", Color::white(), {0, 0, 0});
    photo.sprite.image = {"Pictures/Photo"};
    photo.sprite.pixelsPerUnit = 1;  // 10 x 10 units, one pixel a unit
    auto& active = photo.gameObject().AddComponent<DestructibleSprite>();
    SpriteRenderer& hiddenSprite = Square("hidden", Color::white(), {0, 0, 0}, 10);
    auto& hidden = hiddenSprite.gameObject().AddComponent<DestructibleSprite>();
    // It lies in the same place and has the same size as the photo, so only its being inactive can
    // spare it from the stamp.
    hiddenSprite.gameObject().SetActive(false);

    DestructibleSprite::StampAll(engine(), StampShape::Solid(), {0, 0}, {5, 5}, 0, 1);
    EXPECT_NEAR(active.RemainingAlphaRatio(), 0.75f, 0.01f);
    EXPECT_FLOAT_EQ(hidden.RemainingAlphaRatio(), 1.0f);
    ASSERT_NE(active.mask(), nullptr);
    // The mask takes the bitmap's own 10 pixels of width, so the stamp removes about 25 of 100
    // pixels and the tolerance of 0.01 is a single pixel.
    EXPECT_EQ(active.mask()->Width(), 10);

    auto stamp = DestructibleSprite::LoadStamp({"Pictures/Photo"});
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->width, 10);
    // A missing picture gives an empty result and one logged error that names it, with no
    // exception.
    EXPECT_FALSE(DestructibleSprite::LoadStamp({"Pictures/None"}));
    EXPECT_EQ(Errors("Pictures/None"), 1u);
}

TEST_F(DestructibleSpriteTest, WithoutASpriteRendererItSaysSoOnceAndReportsNothingLeft) {
    auto& lonely = engine().CreateObject("lonely").AddComponent<DestructibleSprite>();
    // With no picture to measure, the ratio is 0, the same as for one fully erased. This call and
    // the Stamp below both need the picture, yet the error is logged once.
    EXPECT_EQ(lonely.RemainingAlphaRatio(), 0.0f);
    lonely.Stamp(StampShape::Solid(), {0, 0}, {1, 1}, 0, 1);
    EXPECT_EQ(Errors("'lonely' (vel.DestructibleSprite): cannot make the erasable picture: no SpriteRenderer"), 1u);
}
