// How a transform's turn shows in the flat picture: turns about z rotate it, a half turn about y
// (a figure facing left) mirrors it, and nothing that only turns about x or y draws upside down.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/SpriteSource.h"
#include "support/EngineFixture.h"

namespace {

using FlatPoseTest = vel::test::EngineTest;

TEST_F(FlatPoseTest, TurnsShowAsRotationOrMirror) {
    struct Case {
        vel::Vector3 euler, scale;
        float rotation;
        vel::Vector2 flatScale;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, 0, {1, 1}},
        {{0, 0, 90}, {2, 1, 1}, 90, {2, 1}},
        {{0, 180, 0}, {0.5f, 0.5f, 0.5f}, 0, {-0.5f, 0.5f}},  // facing left: mirrored, upright
        {{180, 0, 0}, {1, 1, 1}, 180, {-1, 1}},               // upside down and mirrored: flipped vertically
        {{0, 180, 30}, {1, 1, 1}, -30, {-1, 1}},
        {{0, 60, 0}, {1, 1, 1}, 0, {0.5f, 1}},                 // foreshortened
    };
    for (const Case& c : cases) {
        vel::GameObject& o = engine().CreateObject("o");
        o.transform().set_localEulerAngles(c.euler);
        o.transform().set_localScale(c.scale);
        vel::FlatPose pose = vel::FlatPose::Of(o.transform());
        float turn = std::remainder(pose.rotation - c.rotation, 360.0f);
        EXPECT_NEAR(turn, 0, 1e-3) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_NEAR(pose.scale.x, c.flatScale.x, 1e-4) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_NEAR(pose.scale.y, c.flatScale.y, 1e-4) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

}  // namespace
