/*
 * Tests how a sprite mask cuts a sprite, reading pixels over the mask and away from it for each
 * interaction mode. One large red sprite and one circular mask are reused, with a fresh draw after
 * every change.
 */
#include "platform/scene/SpriteMask.h"

#include "SceneFixture.h"

using namespace vel;
using test::kRed;
using test::Near;

namespace {
using SpriteMaskTest = test::SceneTest;
}

TEST_F(SpriteMaskTest, InsideShowsOnlyOverTheMaskAndOutsideOnlyAwayFromIt) {
    GameObject& maskObject = engine().CreateObject("mask");
    auto& mask = maskObject.AddComponent<SpriteMask>();
    mask.sprite.shape.kind = ShapeKind::Circle;
    mask.sprite.shape.size = {2, 2};
    maskObject.transform().set_position({-2, 0, 0});
    // Eight units wide, the sprite lies under every point that is read, so background there can
    // only come from masking.
    SpriteRenderer& sprite = Square("masked", {1, 0, 0, 1}, {0, 0, 0}, 8);

    struct Case {
        SpriteMaskInteraction interaction;
        bool overMask, awayFromMask;
    };
    const Case cases[] = {
        {SpriteMaskInteraction::None, true, true},
        {SpriteMaskInteraction::VisibleInsideMask, true, false},
        {SpriteMaskInteraction::VisibleOutsideMask, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.interaction));
        sprite.maskInteraction = c.interaction;
        PixelBuffer frame = Frame();
        // In the outside mode this point shows plain background, so the mask's own shape is not
        // drawn either.
        EXPECT_TRUE(Near(At(frame, {-2, 0}), c.overMask ? kRed : Background()));
        // This is 0.6 from the mask's centre, within its radius of 1; the point at y = 1.4 is
        // beyond it.
        EXPECT_TRUE(Near(At(frame, {-2.6f, 0}), c.overMask ? kRed : Background()));  // inside the circle's edge
        EXPECT_TRUE(Near(At(frame, {2, 0}), c.awayFromMask ? kRed : Background()));
        EXPECT_TRUE(Near(At(frame, {-2, 1.4f}), c.awayFromMask ? kRed : Background()));  // just outside it
    }
    // The mask follows its object.
    sprite.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    // No engine frame runs after the move, so the draw must take the mask's place from its
    // transform at that moment.
    maskObject.transform().set_position({2, 0, 0});
    PixelBuffer frame = Frame();
    EXPECT_TRUE(Near(At(frame, {2, 0}), kRed));
    EXPECT_TRUE(Near(At(frame, {-2, 0}), Background()));
}
