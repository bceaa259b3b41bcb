/*
 * Places sprites in a small scene, renders whole frames and reads back pixels at chosen world
 * points, so drawing order, tint, mirroring and bitmap size are judged by what ends up in the
 * frame. The bad-picture test reads the error log instead, and the last test draws nothing: it
 * compares FlatPose with the transform's own arithmetic. Fields are changed first and a new
 * Frame() is taken afterwards, since an earlier frame does not show the change.
 */
#include "platform/scene/SpriteRenderer.h"

#include <filesystem>

#include "platform/render/PngFile.h"
#include "SceneFixture.h"

using namespace vel;
using test::kBlue;
using test::kRed;
using test::Near;

namespace {
using SpriteRendererTest = test::SceneTest;
constexpr Color kRedColor{1, 0, 0, 1}, kBlueColor{0, 0, 1, 1};
}  // namespace

// At x 0.25 the two squares overlap, so that pixel shows which was drawn last. A smaller z is
// nearer, and z counts only between equal orders: in the second row red has order 2 and z 5 and
// still covers blue with order 1 and z 0.
TEST_F(SpriteRendererTest, TopSpriteFollowsSortingOrderThenZThenHierarchy) {
    struct Case {
        const char* name;
        int redOrder, blueOrder;
        float redZ, blueZ;
        bool blueFirst;        // blue made before red
        bool blueChildOfRed;
        Rgba8 expected;
    };
    const Case cases[] = {
        {"blue has the higher order", 0, 1, -5, 0, true, false, kBlue},
        {"red has the higher order though farther", 2, 1, 5, 0, false, false, kRed},
        {"same order, blue nearer", 0, 0, 0, -1, true, false, kBlue},
        {"same order, red nearer", 0, 0, -1, 0, false, false, kRed},
        {"same order and z, red later", 0, 0, 0, 0, true, false, kRed},
        {"same order and z, blue later", 0, 0, 0, 0, false, false, kBlue},
        {"child drawn after its parent", 0, 0, 0, 0, false, true, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().BeginNewScene(c.name);
        SpriteRenderer* blue = c.blueFirst ? &Square("blue", kBlueColor, {0.5f, 0, c.blueZ}) : nullptr;
        SpriteRenderer& red = Square("red", kRedColor, {0, 0, c.redZ});
        // A child needs its parent first, so blue can hang under red only when it is made second;
        // with blueFirst set, blueChildOfRed has no effect. Creation order also settles full ties:
        // the square made later ends up on top.
        if (!blue) blue = &Square("blue", kBlueColor, {0.5f, 0, c.blueZ}, 2, c.blueChildOfRed ? &red.transform() : nullptr);
        red.sortingOrder = c.redOrder;
        blue->sortingOrder = c.blueOrder;
        PixelBuffer frame = Frame();
        EXPECT_TRUE(Near(At(frame, {0.25f, 0}), c.expected));
        EXPECT_TRUE(Near(At(frame, {-0.75f, 0}), kRed));  // only red reaches here
        EXPECT_TRUE(Near(At(frame, {1.25f, 0}), kBlue));
    }
}

TEST_F(SpriteRendererTest, TintMultipliesColourAndAlphaBlendsOverTheBackground) {
    SpriteRenderer& s = Square("tinted", Color::white(), {0, 0, 0});
    s.color = {1, 0.5f, 0, 0.5f};
    Rgba8 bg = Background();
    Rgba8 p = At(Frame(), {0, 0});
    EXPECT_NEAR(p.r, 0.5 * 255 + 0.5 * bg.r, 3);
    // White times the green tint 0.5 times alpha 0.5 is 0.25 of 255, about 64, plus half of the
    // background's green. The tolerance of 3 leaves room for rounding.
    EXPECT_NEAR(p.g, 0.25 * 255 + 0.5 * bg.g, 3);
    EXPECT_NEAR(p.b, 0.5 * bg.b, 3);
    s.set_enabled(false);
    EXPECT_TRUE(Near(At(Frame(), {0, 0}), bg));
}

TEST_F(SpriteRendererTest, FlipRotationAndNegativeScaleTurnThePicture) {
    // Top half red, bottom half blue; a triangle over the lower-left half shows left/right.
    GameObject& o = engine().CreateObject("picture");
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite.shape.kind = ShapeKind::Polygon;
    // The slanted edge runs along x + y = 0 and the covered side is x + y < 0. Stretched to 4 x 4
    // the picture spans -2 to 2, so (-1.6, 1.2) sums to -0.4 and is covered, while (1.6, 1.2) is
    // clear.
    s.sprite.shape.points = {{-1, -1}, {1, -1}, {-1, 1}};
    s.sprite.shape.size = {2, 2};
    s.sprite.shape.gradient = ShapeGradient{kRedColor, kBlueColor};
    s.sprite.size = {4, 4};
    struct Case {
        const char* name;
        bool flipX, flipY;
        float rotation;
        Vector3 scale;
        Vector2 inside, outside;  // world points the triangle covers / leaves clear
        Rgba8 insideColour;
    };
    const Case cases[] = {
        {"plain", false, false, 0, {1, 1, 1}, {-1.6f, 1.2f}, {1.6f, 1.2f}, kRed},
        {"flipX", true, false, 0, {1, 1, 1}, {1.6f, 1.2f}, {-1.6f, 1.2f}, kRed},
        {"flipY", false, true, 0, {1, 1, 1}, {-1.6f, -1.2f}, {1.6f, -1.2f}, kRed},
        {"turned half a turn", false, false, 180, {1, 1, 1}, {1.6f, 1.2f}, {-1.6f, -1.2f}, kBlue},
        {"negative x scale", false, false, 0, {-1, 1, 1}, {1.6f, 1.2f}, {-1.6f, 1.2f}, kRed},
        {"flipX undoes negative x scale", true, false, 0, {-1, 1, 1}, {-1.6f, 1.2f}, {1.6f, 1.2f}, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One object serves all rows, so each row sets flips, rotation and scale in full; a value
        // left from the row before would turn the next picture too.
        s.flipX = c.flipX;
        s.flipY = c.flipY;
        o.transform().set_eulerAngles({0, 0, c.rotation});
        o.transform().set_localScale(c.scale);
        PixelBuffer frame = Frame();
        Rgba8 in = At(frame, c.inside);
        bool red = c.insideColour == kRed;
        // The gradient mixes both colours at the sampled heights, so the expected channel only has
        // to lead the other by more than 100.
        EXPECT_GT(red ? in.r : in.b, (red ? in.b : in.r) + 100) << int(in.r) << "," << int(in.g) << "," << int(in.b);
        EXPECT_TRUE(Near(At(frame, c.outside), Background()));
    }
}

TEST_F(SpriteRendererTest, BitmapAssetDrawsAtItsPixelsPerUnit) {
    std::filesystem::path root = engine().dataDir() / "assets";
    std::filesystem::create_directories(root / "Pictures");
    PixelBuffer image(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) image.set(x, y, x < 2 ? kRed : Rgba8{0, 255, 0, 255});
    std::string error;
    ASSERT_TRUE(SavePngFile((root / "Pictures/Halves.png").string(), image, error)) << error;
    engine().AddAssetRoot(root);

    SpriteRenderer& s = Square("bitmap", Color::white(), {0, 0, 0});
    s.sprite.image = {"Pictures/Halves"};
    s.sprite.pixelsPerUnit = 1;  // 4 x 2 world units
    PixelBuffer frame = Frame();
    EXPECT_TRUE(Near(At(frame, {-1.5f, 0.5f}), kRed));
    EXPECT_TRUE(Near(At(frame, {1.5f, -0.5f}), Rgba8{0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(frame, {0, 1.5f}), Background()));
    // At one pixel per unit the picture ended at x -2. With a width of 8 it reaches -4, so red at
    // x -3.5 shows the stretch.
    s.sprite.size = {8, 2};  // an explicit size stretches it
    EXPECT_TRUE(Near(At(Frame(), {-3.5f, 0}), kRed));
}

TEST_F(SpriteRendererTest, BadPictureIsReportedOnceWithTheObjectAndField) {
    SpriteRenderer& s = Square("broken", Color::white(), {0, 0, 0});
    s.sprite.shape.kind = ShapeKind::Circle;
    s.sprite.shape.size = {2, 1};
    Frame();
    Frame();
    EXPECT_EQ(Errors("'broken' (vel.SpriteRenderer): shape.size: a circle needs equal width and height"), 1u);
    // A different problem on the same renderer gets a report of its own, again once over two
    // frames.
    s.sprite.image = {"Pictures/Missing"};
    Frame();
    Frame();
    EXPECT_EQ(Errors("image: asset 'Pictures/Missing' not found"), 1u);
    s.sprite.image = {"../secret"};
    Frame();
    EXPECT_EQ(Errors("refused: it must be relative"), 1u);
}

// A half turn about y sends (1, 0) to (-1, 0) and leaves (0, 1) alone, which no flat rotation can
// do, so the pose has to carry a negative scale. Scale (-1, 1) unturned and scale (1, -1) turned
// by 180 would both pass, since landing points are compared and not the pose's fields.
TEST_F(SpriteRendererTest, AFlatPoseMirrorsWhatATurnAboutYMirrors) {
    // Where a point right of and above the origin lands: the pose must agree with the transform.
    struct Case {
        const char* name;
        Vector3 parentScale, rotation, scale;
    };
    const Case cases[] = {
        {"unturned", {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
        {"facing left", {1, 1, 1}, {0, 180, 0}, {1, 1, 1}},
        {"mirrored by scale", {1, 1, 1}, {0, 0, 0}, {-1, 1, 1}},
        {"turned about z", {1, 1, 1}, {0, 0, 90}, {1, 1, 1}},
        {"facing left under a parent scaled in x and y", {5, 5, 1}, {0, 180, 0}, {0.27f, 0.27f, 0.277f}},
        {"facing left and tilted", {1, 1, 1}, {0, 180, 30}, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = engine().CreateObject("parent");
        parent.transform().set_localScale(c.parentScale);
        GameObject& child = engine().CreateObject("child", &parent.transform());
        child.transform().set_localEulerAngles(c.rotation);
        child.transform().set_localScale(c.scale);
        FlatPose pose = FlatPose::Of(child.transform());
        const float turn = pose.rotation * Mathf::Deg2Rad;
        // The first two points pin down both axes of the flat mapping and the third checks a mix
        // of them.
        for (Vector2 local : {Vector2{1, 0}, Vector2{0, 1}, Vector2{0.7f, 0.3f}}) {
            Vector3 expected = child.transform().TransformPoint({local.x, local.y, 0});
            Vector2 scaled{local.x * pose.scale.x, local.y * pose.scale.y};
            // Scale is applied before the turn; the other way round, the tilted row with scale (1,
            // 2) would land elsewhere.
            Vector2 drawn{scaled.x * std::cos(turn) - scaled.y * std::sin(turn), scaled.x * std::sin(turn) + scaled.y * std::cos(turn)};
            EXPECT_NEAR(drawn.x, expected.x, 1e-4);
            EXPECT_NEAR(drawn.y, expected.y, 1e-4);
        }
    }
}
