/*
 * Checks how a skeleton turns setup data, skins and bone values into what is drawn. A skin
 * supplies attachments, SetSkin hands it to the skeleton, SetSlotsToSetupPose then refreshes the
 * slots, and UpdateWorldTransform carries local bone changes down the chain before positions or
 * the draw list are read. The fill colours of the sample parts serve as fingerprints: the one a
 * slot holds tells which skin won.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/Skin.h"
#include "SkeletonTestData.h"

using namespace vel;

namespace {

/// The fill colour of the attachment a slot shows, or "" when it shows none.
std::string Fill(const Skeleton& skeleton, const char* slot) {
    // The index is used as it comes, so the name has to be that of a slot in the data.
    int index = skeleton.Data().FindSlotIndex(slot);
    const auto& attachment = skeleton.Slots()[static_cast<std::size_t>(index)].attachment;
    // A "?" marks an attachment without a fill and keeps it apart from the empty result for no
    // attachment.
    return attachment ? attachment->shape.value("fill", std::string("?")) : std::string();
}

/// Builds a combined skin the way the heroine's look is built: a new empty skin, then each part.
void Dress(Skeleton& skeleton, Skin& combined, const std::vector<std::string>& parts) {
    // Starting from a new skin drops what was added before; adding alone would lay the new parts
    // over the old ones.
    combined = Skin("default");
    for (const auto& part : parts) combined.AddSkin(skeleton.FindSkin(part));
    // The skeleton takes a copy, so the skin is set after the last part is added. The slots are
    // refreshed after that, so that they pick from the new skin.
    skeleton.SetSkin(&combined);
    skeleton.SetSlotsToSetupPose();
}

}  // namespace

TEST(Skeleton, SampleLoadsInTheSetupPose) {
    Skeleton skeleton(LoadSampleSkeleton());
    EXPECT_EQ(skeleton.Bones().size(), 5u);
    ASSERT_NE(skeleton.Data().FindSkin("red"), nullptr);
    ASSERT_NE(skeleton.Data().FindSkin("blue"), nullptr);
    ASSERT_NE(skeleton.Data().FindAnimation("Idle"), nullptr);
    ASSERT_NE(skeleton.Data().FindAnimation("Wave"), nullptr);
    // Without a skin only the default skin's attachments show.
    EXPECT_EQ(Fill(skeleton, "head"), "#f2c9a0");
    EXPECT_EQ(Fill(skeleton, "body"), "");
    Bone* head = skeleton.FindBone("head");
    // No UpdateWorldTransform call comes before this: a new skeleton already has its world
    // transforms worked out.
    EXPECT_NEAR(head->WorldPosition().x, 0, 1e-5);
    EXPECT_NEAR(head->WorldPosition().y, 2.9, 1e-5);
    EXPECT_NEAR(head->WorldRotation(), 0, 1e-4);
}

TEST(Skeleton, SkinsCombineInTheOrderAdded) {
    Skeleton skeleton(LoadSampleSkeleton());
    Skin combined("default");
    struct Case {
        // Where two parts fill the same slot, the later one wins. In the last row blue is added
        // twice, and the second time lays it over red again.
        std::vector<std::string> parts;
        const char* body;
    } cases[] = {
        {{"red"}, "#d9443a"},
        {{"red", "blue"}, "#3a6fd9"},
        {{"blue", "red"}, "#d9443a"},
        {{"blue", "red", "blue"}, "#3a6fd9"},
    };
    for (const auto& c : cases) {
        Dress(skeleton, combined, c.parts);
        EXPECT_EQ(Fill(skeleton, "body"), c.body) << c.parts.size() << " parts";
        EXPECT_EQ(Fill(skeleton, "head"), "#f2c9a0") << "the default skin still fills the head";
    }
}

TEST(Skeleton, RebuiltSkinDropsAnExtraAddedSkin) {
    Skeleton skeleton(LoadSampleSkeleton());
    Skin combined("default");
    Dress(skeleton, combined, {"red"});
    // Laid over for now, without being one of the stored parts.
    combined.AddSkin(skeleton.FindSkin("blue"));
    // The skeleton still holds the copy made in Dress, so the skin has to be set again for the
    // added blue to show.
    skeleton.SetSkin(&combined);
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(Fill(skeleton, "armR"), "#2e58b8");
    Dress(skeleton, combined, {"red"});
    EXPECT_EQ(Fill(skeleton, "armR"), "#b8362e");
    EXPECT_EQ(combined.Name(), "default");
}

TEST(Skeleton, TheSkeletonKeepsItsOwnCopyOfTheSkin) {
    Skeleton skeleton(LoadSampleSkeleton());
    {
        Skin temporary("default");
        temporary.AddSkin(*skeleton.Data().FindSkin("red"));
        skeleton.SetSkin(&temporary);
        skeleton.SetSlotsToSetupPose();
        // Changing the skin after it was set, and destroying it at the end of the block, must both
        // leave the skeleton's red look alone.
        temporary.AddSkin(*skeleton.Data().FindSkin("blue"));
    }
    EXPECT_EQ(Fill(skeleton, "body"), "#d9443a");
    ASSERT_NE(skeleton.GetSkin(), nullptr);
    EXPECT_EQ(skeleton.GetSkin()->Count(), 3u);
}

TEST(Skeleton, UnknownSkinIsRefusedWithOneLineAndChangesNothing) {
    Skeleton skeleton(LoadSampleSkeleton());
    ASSERT_TRUE(skeleton.SetSkin(std::string_view("red")));
    skeleton.SetSlotsToSetupPose();
    ScopedLogCapture log;
    EXPECT_FALSE(skeleton.SetSkin(std::string_view("green")));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("no skin named \"green\""));
    EXPECT_TRUE(log.Contains("Sample.json"));
    EXPECT_EQ(skeleton.GetSkin()->Name(), "red");
    EXPECT_EQ(Fill(skeleton, "body"), "#d9443a");

    // Through a lookup and an add: still one line, and the skin being built is untouched.
    Skin combined("default");
    combined.AddSkin(skeleton.Data().FindSkin("red"));
    combined.AddSkin(skeleton.FindSkin("green"));
    // A running total for this capture: one line from the failed SetSkin and one from the lookup
    // and add together.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(combined.Count(), 3u);
}

TEST(Skeleton, ChildBonesFollowTheirParent) {
    auto data = SkeletonData::FromText(R"({
        "bones": [
            {"name": "root", "x": 1, "rotation": 90},
            {"name": "child", "parent": "root", "x": 2, "rotation": 30},
            {"name": "tip", "parent": "child", "x": 1}
        ]})", "chain.json");
    Skeleton skeleton(data);
    // Root sits at x 1. In the first row it is turned by 90, so child's x of 2 points up to (1,
    // 2); child's world angle is 90 + 30 = 120, and tip lies 1 further at (cos 120, sin 120) =
    // (-0.5, 0.866). Scale 2 doubles child's offset but not root's own position: 1 + 2 * 2 = 5. A
    // flip mirrors x, so 30 degrees becomes 150.
    struct Case {
        float rootRotation, rootScale;
        bool flipX;
        Vector2 child, tip;
        float childRotation;
    } cases[] = {
        {90, 1, false, {1, 2}, {1 - 0.5f, 2 + 0.8660254f}, 120},
        {0, 1, false, {3, 0}, {3 + 0.8660254f, 0.5f}, 30},
        {0, 2, false, {5, 0}, {5 + 2 * 0.8660254f, 1}, 30},
        {0, 1, true, {-3, 0}, {-3 - 0.8660254f, 0.5f}, 150},
    };
    for (const auto& c : cases) {
        Bone& root = *skeleton.FindBone("root");
        root.rotation = c.rootRotation;
        root.scaleX = root.scaleY = c.rootScale;
        skeleton.flipX = c.flipX;
        // The lines above change inputs only; world positions follow once the transforms are
        // worked out again.
        skeleton.UpdateWorldTransform();
        const Bone& child = *skeleton.FindBone("child");
        const Bone& tip = *skeleton.FindBone("tip");
        EXPECT_NEAR(child.WorldPosition().x, c.child.x, 1e-4) << c.rootRotation;
        EXPECT_NEAR(child.WorldPosition().y, c.child.y, 1e-4) << c.rootRotation;
        EXPECT_NEAR(tip.WorldPosition().x, c.tip.x, 1e-4) << c.rootRotation;
        EXPECT_NEAR(tip.WorldPosition().y, c.tip.y, 1e-4) << c.rootRotation;
        EXPECT_NEAR(child.WorldRotation(), c.childRotation, 1e-3) << c.rootRotation;
    }
}

TEST(Skeleton, DrawListFollowsDrawOrderWithWorldTransformsAndColours) {
    Skeleton skeleton(LoadSampleSkeleton());
    skeleton.SetSkin(std::string_view("red"));
    skeleton.SetSlotsToSetupPose();
    skeleton.color = {1, 1, 1, 0.5f};
    skeleton.FindSlot("face")->color = {1, 0, 0, 1};
    skeleton.UpdateWorldTransform();
    auto items = skeleton.DrawList();
    std::vector<std::string> order;
    for (const auto& item : items) order.push_back(skeleton.Data().Slots()[static_cast<std::size_t>(item.slot)].name);
    EXPECT_EQ(order, (std::vector<std::string>{"armL", "body", "head", "face", "armR"}));
    // The body shape sits 0.8 along the upright body bone, turned back level.
    const auto& body = items[1];
    EXPECT_NEAR(body.transform.tx, 0, 1e-5);
    EXPECT_NEAR(body.transform.ty, 1.8, 1e-5);
    EXPECT_NEAR(body.transform.RotationX(), 0, 1e-3);
    // Skeleton and slot colours multiply: the face's alpha 1 times the skeleton's 0.5.
    EXPECT_EQ(items[3].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);

    // A slot without an attachment gives no draw item, so five become four.
    skeleton.SetAttachment(skeleton.Data().FindSlotIndex("face"), "");
    EXPECT_EQ(skeleton.DrawList().size(), 4u);
}
