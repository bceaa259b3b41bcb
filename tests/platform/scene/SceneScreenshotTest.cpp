/*
 * Builds one scene that mixes the world renderers, runs it for a while, saves it as a PNG and
 * loads the file again to check its size and a few pixels. It uses the plain engine fixture, so no
 * drawing device is set up by the test before the screenshot is asked for. The line and the figure
 * appear in the picture, while the pixel checks read the sun, ground, stripe and card.
 */
#include "platform/scene/SceneScreenshot.h"

#include <filesystem>

#include "platform/render/PngFile.h"
#include "platform/scene/DestructibleSprite.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/SkeletonAnimation.h"
#include "platform/scene/SpriteMask.h"
#include "SceneFixture.h"

using namespace vel;
using test::Near;

namespace {
using SceneScreenshotTest = test::EngineTest;

// Puts a shape on a new object at a world position. The reference returned lets the caller set
// what the parameters leave out, such as masking or a turn.
SpriteRenderer& Shape(Engine& engine, const char* name, ShapeDesc shape, Vector3 position, int order = 0) {
    GameObject& o = engine.CreateObject(name);
    o.transform().set_position(position);
    auto& s = o.AddComponent<SpriteRenderer>();
    s.sprite.shape = std::move(shape);
    s.sortingOrder = order;
    return s;
}

// Fills in only kind, size and fill; callers add radius, gradient or outline to the result. A
// circle needs equal width and height.
ShapeDesc Box(ShapeKind kind, Vector2 size, Color fill) {
    ShapeDesc d;
    d.kind = kind;
    d.size = size;
    d.fill = fill;
    return d;
}

// A little scene of every world renderer: sky and ground, a sun, a masked window, a line, the
// sample figure and a rubbed-away picture.
void BuildScene(Engine& engine) {
    // At 64 pixels a unit, 11.25 x 20 units is exactly the 720 x 1280 picture, so the sky leaves
    // no background showing.
    ShapeDesc sky = Box(ShapeKind::Rect, {11.25f, 20}, Color::white());
    sky.gradient = ShapeGradient{{0.45f, 0.7f, 0.95f, 1}, {0.95f, 0.85f, 0.7f, 1}};
    Shape(engine, "sky", sky, {0, 0, 10}, -10);
    // Centred at y = -7 and 6 units high, the ground reaches up to y = -4, the height at which the
    // card further down is centred. Its order of -5 puts it over the sky's -10.
    Shape(engine, "ground", Box(ShapeKind::Rect, {11.25f, 6}, {0.35f, 0.6f, 0.3f, 1}), {0, -7, 5}, -5);
    ShapeDesc sun = Box(ShapeKind::Circle, {2.5f, 2.5f}, {1, 0.85f, 0.2f, 1});
    sun.outline = ShapeOutline{{0.9f, 0.5f, 0.1f, 1}, 0.12f};
    Shape(engine, "sun", sun, {-3, 7, 0});

    GameObject& window = engine.CreateObject("window mask");
    window.transform().set_position({2.5f, 5, 0});
    auto& mask = window.AddComponent<SpriteMask>();
    mask.sprite.shape = Box(ShapeKind::RoundedRect, {3, 3}, Color::white());
    mask.sprite.shape.radius = 0.6f;
    SpriteRenderer& stripes = Shape(engine, "stripes", Box(ShapeKind::Rect, {6, 1}, {0.6f, 0.2f, 0.7f, 1}), {2.5f, 5, 0}, 1);
    stripes.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    stripes.transform().set_eulerAngles({0, 0, 30});

    auto& line = engine.CreateObject("line").AddComponent<LineRenderer>();
    line.SetPositions({{-4.5f, 1, 0}, {-1.5f, 2.5f, 0}, {1.5f, 1, 0}, {4.5f, 2.5f, 0}});
    line.startWidth = 0.15f;
    line.endWidth = 0.4f;
    line.startColor = {0.9f, 0.1f, 0.1f, 1};
    line.endColor = {0.1f, 0.2f, 0.9f, 1};

    auto& figure = engine.CreateObject("figure").AddComponent<SkeletonAnimation>();
    figure.skeletonDataAsset = {"Skeletons/Sample"};
    figure.initialSkin = "red";
    figure.startingAnimation = "Wave";
    figure.transform().set_position({-2.5f, -6, 0});
    figure.transform().set_localScale({1.5f, 1.5f, 1});
    figure.sortingOrder = 2;

    ShapeDesc card = Box(ShapeKind::RoundedRect, {3.5f, 2.5f}, Color::white());
    card.radius = 0.3f;
    card.gradient = ShapeGradient{{0.3f, 0.3f, 0.35f, 1}, {0.1f, 0.1f, 0.12f, 1}};
    SpriteRenderer& picture = Shape(engine, "rub", card, {2.8f, -4, 0}, 2);
    picture.gameObject().AddComponent<DestructibleSprite>();
    // Stamps 0.6 wide at steps of 0.2 overlap, so they join into one slanting stroke through the
    // card's centre. StampAll is given a place and no target; the card is the one destructible
    // picture in this scene.
    for (float x = 1.6f; x < 4.2f; x += 0.2f)
        DestructibleSprite::StampAll(engine, StampShape::Solid(), {x, -4 + 0.5f * (x - 2.8f)}, {0.6f, 0.6f}, 0, 1);
}
}  // namespace

TEST_F(SceneScreenshotTest, WritesTheSceneAsSeenAt720x1280) {
    BuildScene(engine());
    // Forty frames at 60 a second are about 0.67 s, which catches the figure partway through its
    // wave.
    engine().RunFrames(40);
    std::string path = std::string(VELMORA_SOURCE_DIR) + "/build/screenshots/scene_renderers.png";
    // A picture left by an earlier run would let the load below succeed even if nothing had been
    // written. Removing a file that does not exist is no error.
    std::filesystem::remove(path);
    ASSERT_TRUE(SaveSceneScreenshot(engine(), path));

    std::string error;
    auto image = LoadPngFile(path, error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width(), 720);
    ASSERT_EQ(image->height(), 1280);
    // World y points up and picture rows run down, so y is subtracted: the sun at (-3, 7) is read
    // at pixel (168, 192).
    auto at = [&](Vector2 w) { return image->at(static_cast<int>(360 + w.x * 64), static_cast<int>(640 - w.y * 64)); };
    EXPECT_TRUE(Near(at({-3, 7}), Rgba8::From({1, 0.85f, 0.2f, 1})));       // the sun
    EXPECT_TRUE(Near(at({0, -8}), Rgba8::From({0.35f, 0.6f, 0.3f, 1})));    // the ground
    EXPECT_TRUE(Near(at({2.5f, 5}), Rgba8::From({0.6f, 0.2f, 0.7f, 1})));   // stripe inside the window
    EXPECT_FALSE(Near(at({5.3f, 6.6f}), Rgba8::From({0.6f, 0.2f, 0.7f, 1}), 40));  // cut off outside it
    EXPECT_TRUE(Near(at({2.8f, -4}), at({2.8f, -5.6f}), 30));  // rubbed through to the ground
    EXPECT_TRUE(Near(at({2.8f, -3.0f}), Rgba8::From({0.26f, 0.26f, 0.3f, 1}), 30));  // card left above the rub

    // A file cannot be created at this path, and the failure must come back as false rather than
    // as an exception.
    EXPECT_FALSE(SaveSceneScreenshot(engine(), "/proc/no/such/place.png"));
}
