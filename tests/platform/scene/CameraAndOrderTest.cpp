/*
 * Checks the main camera's conversions between screen, world and viewport points, and the order in
 * which renderers are drawn. The numbers rest on a 720 x 1280 screen showing 20 world units from
 * bottom to top, which is 64 pixels a unit.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/NullDevice.h"
#include "platform/scene/Camera.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/Renderer.h"
#include "support/EngineFixture.h"

using namespace vel;

namespace {
using CameraTest = test::EngineTest;

// Draws nothing: the order test needs only something that can be sorted.
struct Marker : Renderer {
    void Draw(RenderContext&) override {}
};

// Compares x and y only; z is left out of the check.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}
}  // namespace

TEST_F(CameraTest, ScreenWorldAndViewportConvertBothWays) {
    Camera& cam = Camera::main();
    // 720 / 64 = 11.25 units across, so the left edge lies at -5.625.
    EXPECT_NEAR(cam.viewSize().x, 11.25f, 1e-4);
    ExpectNear(cam.ScreenToWorldPoint({360, 640, 0}), {0, 0, 0});
    ExpectNear(cam.ScreenToWorldPoint({0, 0, 0}), {-5.625f, -10, 0});
    ExpectNear(cam.WorldToScreenPoint({5.625f, 10, 0}), {720, 1280, 0});
    ExpectNear(cam.WorldToViewportPoint({0, 10, 0}), {0.5f, 1, 0});
    cam.transform().set_position({1, 2, -10});
    ExpectNear(cam.ScreenToWorldPoint({360, 640, 0}), {1, 2, 0});
    EXPECT_NEAR(cam.ScreenPointToRay({360, 640, 0}).direction.z, 1, 1e-5);
    EXPECT_EQ(&Camera::main(), &cam);
}

TEST_F(CameraTest, DrawOrderIsSortingOrderThenNearerZOnTopThenHierarchy) {
    auto make = [&](const char* name, int order, float z) -> Renderer* {
        auto& o = engine().CreateObject(name);
        o.transform().set_position({0, 0, z});
        auto& r = o.AddComponent<Marker>();
        r.sortingOrder = order;
        return &r;
    };
    Renderer* front = make("front", 1, 0);
    Renderer* lifted = make("lifted", 0, -5);  // dragged objects are lifted toward the camera
    Renderer* a = make("a", 0, 0);
    Renderer* b = make("b", 0, 0);
    Renderer* back = make("back", -1, 0);
    auto order = RenderSystem::Of(engine()).DrawOrder();
    // The list runs from the first drawn to the topmost. Lifted beats a and b by its z but stays
    // below front, because the sorting order is compared first; a and b tie on both and keep their
    // creation order.
    EXPECT_EQ(order, (std::vector<Renderer*>{back, a, b, lifted, front}));
}
