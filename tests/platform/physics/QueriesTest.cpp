/*
 * Checks what point, ray and circle queries find, and which collider wins when several qualify. A
 * Raycast with zero direction and zero distance serves as a point query throughout. The scenes are
 * mostly queried without running any time, so the queries have to work from the transforms and
 * shapes as they are at the call. Expected distances follow from the box sizes and the circle's
 * radius.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace vel;
using vel::test::PhysicsTest;
using vel::test::TestSprite;

TEST_F(PhysicsTest, PointCastHitsTheColliderDrawnOnTop) {
    struct Side {
        int order;
        float z;
        // True unless a case says otherwise; without a renderer the object has no sorting order of
        // its own.
        bool renderer = true;
    };
    struct Case {
        const char* what;
        Side a, b;
        bool bUnderA;  // b is a child of a instead of a later root
        const char* top;
    };
    // The rules apply in turn: higher sorting order, then smaller z, then the later place in the
    // hierarchy. In "sorting order beats z", a is nearer with z = -5, but b wins because its order
    // is 1 against 0.
    const Case cases[] = {
        {"higher sorting order", {2, 0}, {1, 0}, false, "a"},
        {"sorting order beats z", {0, -5}, {1, 0}, false, "b"},
        {"nearer the camera", {0, -1}, {0, 0}, false, "a"},
        {"later root", {0, 0}, {0, 0}, false, "b"},
        {"child after its parent", {0, 0}, {0, 0}, true, "b"},
        {"child without renderer takes its parent's order", {3, 0}, {0, 0, false}, true, "b"},
        {"no renderer counts as order 0", {-1, 0}, {0, 0, false}, false, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto make = [&](const char* name, const Side& s, Transform* parent) -> GameObject& {
            BoxCollider2D& box = Box(name, {0, 0, s.z}, {2, 2}, parent);
            if (s.renderer) box.gameObject().AddComponent<TestSprite>().sortingOrder = s.order;
            return box.gameObject();
        };
        GameObject& a = make("a", c.a, nullptr);
        GameObject& b = make("b", c.b, c.bUnderA ? &a.transform() : nullptr);
        // Shifted by half a unit, b covers x from -0.5 to 1.5 while a covers -1 to 1. So 0.25 lies
        // in both and -0.9 in a alone.
        b.transform().set_position({0.5f, 0, c.b.z});

        RaycastHit2D hit = Physics2D::Raycast({0.25f, 0.25f}, {0, 0}, 0);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().name(), c.top);
        EXPECT_EQ(hit.transform, &hit.collider->transform());
        EXPECT_EQ(Physics2D::OverlapPointAll({0.25f, 0.25f}).size(), 2u);
        EXPECT_EQ(Physics2D::OverlapPoint({-0.9f, 0})->gameObject().name(), std::string("a"));  // only a there
        EXPECT_FALSE(Physics2D::Raycast({5, 5}, {0, 0}, 0));  // outside every collider
        engine().Destroy(&a);
        // As a child, b goes with its parent, so it is destroyed separately only when it is a
        // root.
        if (!c.bUnderA) engine().Destroy(&b);
        engine().FlushDestruction();
    }
}

TEST_F(PhysicsTest, PointCastSeesShapesWhereTheirTransformsAreNow) {
    BoxCollider2D& button = Box("button", {0, 0, 0}, {1, 1});
    button.set_offset({2, 0});
    EXPECT_TRUE(Physics2D::Raycast({2, 0}, {0, 0}, 0));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 0));

    button.transform().set_position({0, 3, 0});  // moved by a tween this frame, no step yet
    EXPECT_TRUE(Physics2D::Raycast({2, 3}, {0, 0}, 0));
    button.transform().set_localScale({2, 2, 1});  // offset and size both scale
    // The scaled offset puts the centre at x = 2 * 2 = 4 and the width becomes 2, so the box spans
    // 3 to 5: 4.9 is inside and the old centre at 2 is outside.
    EXPECT_TRUE(Physics2D::Raycast({4.9f, 3}, {0, 0}, 0));
    EXPECT_FALSE(Physics2D::Raycast({2, 3}, {0, 0}, 0));

    auto& circle = Object("coin", {-3, 0, 0}).AddComponent<CircleCollider2D>();
    circle.set_radius(0.5f);
    EXPECT_TRUE(Physics2D::Raycast({-3.45f, 0}, {0, 0}, 0));
    // Inside the circle's bounding square but about 0.57 from its centre, beyond the radius of
    // 0.5.
    EXPECT_FALSE(Physics2D::Raycast({-3.4f, 0.4f}, {0, 0}, 0));

    auto& poly = Object("boot", {0, -4, 0}).AddComponent<PolygonCollider2D>();  // an L, cut in triangles
    ASSERT_TRUE(poly.SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
    // Relative to the boot these points are (0.5, 1.5) in the upright part, (1.5, 0.5) in the foot
    // and (1.5, 1.5) in the corner that is cut out.
    EXPECT_TRUE(Physics2D::Raycast({0.5f, -2.5f}, {0, 0}, 0));
    EXPECT_TRUE(Physics2D::Raycast({1.5f, -3.5f}, {0, 0}, 0));
    EXPECT_FALSE(Physics2D::Raycast({1.5f, -2.5f}, {0, 0}, 0));  // the notch

    EXPECT_TRUE(Physics2D::Raycast({0, -10}, {0, 1}, 20));  // a long ray meets the boot first
    EXPECT_EQ(Physics2D::Raycast({0.5f, -10}, {0, 1}, 20).collider->gameObject().name(), "boot");
    // The ray starts at y = -10 and meets the lower edge at y = -4, hence 6.
    EXPECT_NEAR(Physics2D::Raycast({0.5f, -10}, {0, 1}, 20).distance, 6, 1e-3f);
}

TEST_F(PhysicsTest, CircleCastOnlySeesTheLayersOfItsMask) {
    int cantDrawOver = LayerMask::NameToLayer("CantDrawOver");
    // A missing layer would give a negative number, which must not reach the shift below.
    ASSERT_GE(cantDrawOver, 0);
    std::int32_t obstacles = LayerMask::GetMask("CantDrawOver");
    EXPECT_EQ(obstacles, 1 << cantDrawOver);
    BoxCollider2D& wall = Box("wall", {0, 0, 0}, {1, 4});
    wall.gameObject().set_layer(cantDrawOver);
    Box("shelf", {3, 0, 0}, {1, 1});

    struct Case {
        Vector2 at;
        Vector2 direction;
        float distance;
        std::int32_t mask;
        const char* hit;  // null: nothing
        // How far the circle's centre travels before it touches; 0 when it overlaps from the
        // start.
        float along;
    };
    // The wall reaches 0.5 to each side, so a circle of radius 0.3 touches it up to 0.8 from its
    // middle. From x = -5 the centre therefore stops at -0.8 after 4.2, and from x = 6 at 0.8
    // after 5.2. The shelf ends at 3.5, which stops the circle at 3.8 after 2.2.
    const Case cases[] = {
        {{0.6f, 0}, {0, 0}, 1, obstacles, "wall", 0},     // the circle touches the wall's side
        {{0.85f, 0}, {0, 0}, 1, obstacles, nullptr, 0},   // just clear of it
        {{3, 0}, {0, 0}, 1, obstacles, nullptr, 0},       // on the shelf, which is not an obstacle
        {{3, 0}, {0, 0}, 1, Physics2D::AllLayers, "shelf", 0},
        {{0, 0}, {0, 0}, 1, LayerMask::GetMask("Default"), nullptr, 0},
        {{-5, 1}, {1, 0}, 10, obstacles, "wall", 4.2f},    // swept: stops 0.3 short of the face
        {{6, 0}, {-1, 0}, 10, obstacles, "wall", 5.2f},    // passes the shelf, which is not asked for
        {{6, 0}, {-1, 0}, 10, Physics2D::AllLayers, "shelf", 2.2f},
        {{-5, 1}, {1, 0}, 3, obstacles, nullptr, 0},       // too short to reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.at.x << ", " << c.at.y << ") dir " << c.direction.x);
        RaycastHit2D hit = Physics2D::CircleCast(c.at, 0.3f, c.direction, c.distance, c.mask);
        if (!c.hit) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.along, 0.02f);
        // Only a sweep meets a face whose normal opposes the movement; a circle that overlaps at
        // the start has no such direction to compare.
        if (c.along > 0) {
            EXPECT_NEAR(hit.normal.x, -c.direction.x, 1e-3f);
        }
    }
}

TEST_F(PhysicsTest, RayCastSkipsIgnoreRaycastByDefaultAndTriggersCount) {
    BoxCollider2D& hidden = Box("hidden", {0, 0, 0}, {1, 1});
    hidden.gameObject().set_layer(LayerMask::NameToLayer("Ignore Raycast"));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 0));
    // The layer is left out by the default mask only; a mask given by the caller is taken as it
    // is.
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {0, 0}, 0, Physics2D::AllLayers));

    BoxCollider2D& area = Box("area", {3, 0, 0}, {1, 1});
    area.set_isTrigger(true);
    EXPECT_TRUE(Physics2D::Raycast({3, 0}, {0, 0}, 0));
    // The area spans 2.5 to 3.5, so 3.4 is inside and 3.6 is outside.
    EXPECT_TRUE(area.OverlapPoint({3.4f, 0.4f}));
    EXPECT_FALSE(area.OverlapPoint({3.6f, 0}));
}
