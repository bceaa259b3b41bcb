/*
 * Draws lines on a fresh engine and judges them by reading single pixels at world points. The
 * first two tests change the component's fields and draw again with no engine frame between, so a
 * change has to show at the very next draw. The last test works on the point list: how it grows,
 * shrinks and refuses bad indices.
 */
#include "platform/scene/LineRenderer.h"

#include <stdexcept>

#include "SceneFixture.h"

using namespace vel;
using test::Near;

namespace {
using LineRendererTest = test::SceneTest;
}

TEST_F(LineRendererTest, ColoursRunAlongTheLineAndWidthsAreWorldUnits) {
    auto& line = engine().CreateObject("line").AddComponent<LineRenderer>();
    line.set_positionCount(2);
    line.SetPosition(0, {-4, 0, 0});
    line.SetPosition(1, {4, 0, 0});
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 1};
    line.SetWidth(0.5f);
    PixelBuffer frame = Frame();
    Rgba8 start = At(frame, {-3.8f, 0}), middle = At(frame, {0, 0}), end = At(frame, {3.8f, 0});
    // The sample at x = -3.8 lies 0.2 of 8 units along the line, so blue should be about 255 *
    // 0.025, or 6, well under 25.
    EXPECT_GT(start.r, 230);
    EXPECT_LT(start.b, 25);
    EXPECT_GT(end.b, 230);
    EXPECT_LT(end.r, 25);
    EXPECT_NEAR(middle.r, 128, 8);
    EXPECT_NEAR(middle.b, 128, 8);
    EXPECT_FALSE(Near(At(frame, {0, 0.2f}), Background()));  // 0.25 units either side
    EXPECT_TRUE(Near(At(frame, {0, 0.35f}), Background()));

    // startColor and endColor are still red and blue, so green at the start shows that a gradient,
    // once set, takes their place.
    line.colorGradient = ColorGradient{{{0, {0, 1, 0, 1}}, {1, {0, 1, 0, 1}}}};
    EXPECT_GT(At(Frame(), {-3.8f, 0}).g, 230);
}

TEST_F(LineRendererTest, LocalPositionsMoveWithTheObject) {
    GameObject& o = engine().CreateObject("stroke");
    o.transform().set_position({0, 3, 0});
    auto& line = o.AddComponent<LineRenderer>();
    line.SetPositions({{-2, 0, 0}, {2, 0, 0}});
    line.SetWidth(0.4f);
    // Read as local, the points gain the object's y of 3; read as world points, the same values
    // put the stroke at y = 0.
    line.useWorldSpace = false;
    PixelBuffer frame = Frame();
    EXPECT_FALSE(Near(At(frame, {0, 3}), Background()));
    EXPECT_TRUE(Near(At(frame, {0, 0}), Background()));
    line.useWorldSpace = true;
    frame = Frame();
    EXPECT_TRUE(Near(At(frame, {0, 3}), Background()));
    EXPECT_FALSE(Near(At(frame, {0, 0}), Background()));
}

TEST_F(LineRendererTest, PositionCountGrowsWithTheLastPointAndIndicesAreChecked) {
    auto& line = engine().CreateObject("line").AddComponent<LineRenderer>();
    line.SetPositions({{1, 2, 0}});
    line.set_positionCount(3);
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.GetPosition(2), (Vector3{1, 2, 0}));
    line.set_positionCount(1);
    EXPECT_EQ(line.positionCount(), 1);
    // After the shrink to one point, index 1 is the first past the end, and setting it must throw
    // rather than grow the list.
    EXPECT_THROW(line.SetPosition(1, {}), std::out_of_range);
    EXPECT_THROW(line.GetPosition(-1), std::out_of_range);
    EXPECT_THROW(line.set_positionCount(-1), std::out_of_range);
    Frame();  // a single point draws nothing and says nothing
    EXPECT_EQ(Errors(), 0u);
}
