/*
 * Checks how objects placed under one another combine position, rotation and scale, and how
 * changes to the tree affect them. Poses are set on one side, local or world, and read back on the
 * other, with a small tolerance for float rounding. Other cases cover sibling order, lookup by
 * path, conversion of angles and switching off a whole subtree.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

using namespace vel;

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
using TransformTest = test::EngineTest;
}  // namespace

TEST_F(TransformTest, WorldFollowsParentPositionRotationAndScale) {
    auto& parent = engine().CreateObject("parent");
    auto& child = engine().CreateObject("child", &parent.transform());
    parent.transform().set_localPosition({1, 2, 0});
    parent.transform().set_localEulerAngles({0, 0, 90});
    parent.transform().set_localScale({2, 2, 1});
    child.transform().set_localPosition({1, 0, 0});
    // Scale, then turn, then move: (1, 0) doubled is (2, 0), a quarter turn makes it (0, 2), and
    // adding (1, 2) gives (1, 4).
    ExpectNear(child.transform().position(), {1, 4, 0});
    EXPECT_NEAR(child.transform().eulerAngles().z, 90, 1e-3);
    child.transform().set_position({0, 0, 0});
    // The same steps undone: (0, 0) minus (1, 2) is (-1, -2), turned back (-2, 1), halved (-1,
    // 0.5).
    ExpectNear(child.transform().localPosition(), {-1, 0.5f, 0});
    ExpectNear(child.transform().lossyScale(), {2, 2, 1});
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalValuesAsAsked) {
    auto& a = engine().CreateObject("a");
    auto& b = engine().CreateObject("b");
    auto& c = engine().CreateObject("c");
    a.transform().set_position({5, 0, 0});
    c.transform().set_position({1, 1, 0});
    // With true the world position stays, so the local x becomes 1 - 5 = -4. With false, below,
    // the local numbers stay and the world position may change.
    c.transform().SetParent(&a.transform(), true);
    ExpectNear(c.transform().position(), {1, 1, 0});
    ExpectNear(c.transform().localPosition(), {-4, 1, 0});
    c.transform().SetParent(&b.transform(), false);
    ExpectNear(c.transform().localPosition(), {-4, 1, 0});
    EXPECT_EQ(b.transform().childCount(), 1);
    EXPECT_EQ(a.transform().childCount(), 0);
}

TEST_F(TransformTest, SiblingOrderAndPathLookup) {
    auto& root = engine().CreateObject("root");
    auto& x = engine().CreateObject("x", &root.transform());
    auto& y = engine().CreateObject("y", &root.transform());
    engine().CreateObject("z", &y.transform());
    y.transform().SetAsFirstSibling();
    EXPECT_EQ(y.transform().GetSiblingIndex(), 0);
    EXPECT_EQ(x.transform().GetSiblingIndex(), 1);
    EXPECT_EQ(root.transform().Find("y/z")->gameObject().name(), "z");
    EXPECT_EQ(root.transform().Find("x/z"), nullptr);
    EXPECT_EQ(engine().Find("root/y/z")->name(), "z");
}

// Different angle triples can describe the same rotation, so the angles are not compared directly.
// Both rotations are applied to a vector instead, and the results must agree.
TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 45}, {0, 180, 0}, {30, 60, 90}, {0, 0, 270}, {350, 10, 5}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
        Vector3 probe{1, 2, 3};
        ExpectNear(q1 * probe, q2 * probe);
    }
}

TEST_F(TransformTest, DeactivatingAParentDisablesTheSubtree) {
    auto& a = engine().CreateObject("a");
    auto& b = engine().CreateObject("b", &a.transform());
    a.SetActive(false);
    // The child's own flag is untouched; it is inactive through its parent, and Find passes over
    // it.
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_EQ(engine().Find("b"), nullptr);
}
