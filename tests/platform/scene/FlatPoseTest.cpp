// How a transform's turn shows in the flat picture: turns about z rotate it, a half turn about y
// (a figure facing left) mirrors it left to right, and nothing that only turns about y draws upside
// down. Checked on where the picture's own axes land, whatever rotation and scales say it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/SpriteSource.h"
#include "support/EngineFixture.h"

namespace {

using FlatPoseTest = vel::test::EngineTest;

// The picture's x and y axes after the pose: rotation of the scaled axes.
std::pair<vel::Vector2, vel::Vector2> Axes(const vel::FlatPose& pose) {
    float r = pose.rotation * vel::Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {{c * pose.scale.x, s * pose.scale.x}, {-s * pose.scale.y, c * pose.scale.y}};
}

TEST_F(FlatPoseTest, TurnsShowAsRotationOrMirror) {
    struct Case {
        vel::Vector3 euler, scale;
        vel::Vector2 x, y;  // where the picture's axes land
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, {1, 0}, {0, 1}},
        {{0, 0, 90}, {2, 1, 1}, {0, 2}, {-1, 0}},
        {{0, 180, 0}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0}, {0, 0.5f}},  // facing left: mirrored, upright
        {{180, 0, 0}, {1, 1, 1}, {1, 0}, {0, -1}},                  // flipped top to bottom
        {{0, 60, 0}, {1, 1, 1}, {0.5f, 0}, {0, 1}},                 // foreshortened
    };
    for (const Case& c : cases) {
        vel::GameObject& o = engine().CreateObject("o");
        o.transform().set_localEulerAngles(c.euler);
        o.transform().set_localScale(c.scale);
        auto [x, y] = Axes(vel::FlatPose::Of(o.transform()));
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        EXPECT_NEAR(x.x, c.x.x, 1e-4);
        EXPECT_NEAR(x.y, c.x.y, 1e-4);
        EXPECT_NEAR(y.x, c.y.x, 1e-4);
        EXPECT_NEAR(y.y, c.y.y, 1e-4);
    }
}

}  // namespace
