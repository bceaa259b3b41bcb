// The supporting cast of the later levels: each skeleton loads, holds the looks and animations the
// levels ask for, draws every attachment, and moves as each animation's name says.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/ShapeDesc.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

using namespace vel;

namespace {

// Loads each skeleton file once per run and shares it between tests. A null entry is tried again
// on the next call.
std::shared_ptr<const SkeletonData> Cast(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> loaded;
    auto& data = loaded[name];
    if (!data) data = SkeletonData::FromFile(VELMORA_SOURCE_DIR "/assets/Skeletons/" + name + ".json");
    return data;
}

struct Figure {
    std::string file;
    std::vector<std::string> looks;  ///< skins besides "default"; empty: one look in "default"
    std::vector<std::string> animations;
};

const std::vector<Figure> kCast = {
    {"Boys", {"boyNgheo", "boyGiau"}, {"Walk", "Idle", "Sad", "Walk_Hold_Hand", "Standing_Smile_Talking"}},
    {"Friend", {}, {"Idle", "Talk"}},
    {"StreetMan", {}, {"Idle", "Run"}},
    {"BarkingDog", {}, {"Bark"}},
    {"Rival", {}, {"Walk", "Idle", "Runaway"}},
    {"Stalker", {}, {"Idle", "Take_Picture", "Run_Away"}},
    {"Spider", {}, {"Idle"}},
};

/// A posed skeleton `time` seconds into `animation` ("" for the setup pose), in `look`.
std::unique_ptr<Skeleton> Pose(const std::string& file, const std::string& animation, float time,
                               const std::string& look = "") {
    // The order matters: the look is chosen before the slots take their setup attachments, the
    // animation then changes that pose, and the world transforms are computed last because callers
    // read world positions and rotations.
    auto skeleton = std::make_unique<Skeleton>(Cast(file));
    if (!look.empty()) skeleton->SetSkin(look);
    skeleton->SetSlotsToSetupPose();
    // The name has to exist in the file, since the result is used straight away; the first test
    // checks the names listed in kCast.
    if (!animation.empty()) Cast(file)->FindAnimation(animation)->Apply(*skeleton, time);
    skeleton->UpdateWorldTransform();
    return skeleton;
}

// Builds a fresh skeleton for each sample, so no pose carries over from an earlier one. With "" as
// the animation it gives the setup position, the baseline for many checks below.
Vector2 BoneAt(const std::string& file, const std::string& animation, const char* bone, float time) {
    return Pose(file, animation, time)->FindBone(bone)->WorldPosition();
}

std::string SlotShows(const std::string& file, const std::string& animation, const char* slot, float time) {
    auto skeleton = Pose(file, animation, time);
    // A slot that is missing and one that shows nothing both give "", so a check for emptiness
    // means something only next to a check that finds the slot showing an attachment.
    const Slot* s = skeleton->FindSlot(slot);
    return s && s->attachment ? s->attachmentName : "";
}

}  // namespace

TEST(CastSkeletons, EachHasItsLooksAndAnimationsAndDrawsEveryAttachment) {
    for (const Figure& figure : kCast) {
        SCOPED_TRACE(figure.file);
        // Stops the test at the first file that does not load, before the pointer is dereferenced.
        ASSERT_NE(Cast(figure.file), nullptr);
        const SkeletonData& data = *Cast(figure.file);
        for (const std::string& look : figure.looks) {
            const Skin* skin = data.FindSkin(look);
            ASSERT_NE(skin, nullptr) << look;
            EXPECT_GT(skin->Count(), 5u) << look;
        }
        for (const std::string& name : figure.animations) {
            const Animation* animation = data.FindAnimation(name);
            ASSERT_NE(animation, nullptr) << name;
            EXPECT_GE(animation->Duration(), 0.3f) << name;
        }
        int count = 0;
        // Parses the shape of each attachment in each skin, "default" included; one that can't be
        // read throws and is reported with its skin and name.
        for (const auto& [skinName, skin] : data.Skins())
            for (const auto& [slot, attachments] : skin->Attachments())
                for (const auto& [name, attachment] : attachments) {
                    EXPECT_NO_THROW(ShapeDesc::FromJson(attachment->shape)) << skinName << " / " << name;
                    ++count;
                }
        // An empty skeleton would pass the loop above without a single check; the count prevents
        // that.
        EXPECT_GT(count, 10);
    }
}

TEST(CastSkeletons, TheTwoBoysLookApart) {
    // Same rig, different clothes and hair: every part a look dresses is its own drawing.
    const SkeletonData& data = *Cast("Boys");
    const Skin& ngheo = *data.FindSkin("boyNgheo");
    const Skin& giau = *data.FindSkin("boyGiau");
    for (const char* slot : {"top", "hairFront", "thighL", "shoeL", "upperArmL"}) {
        int index = data.FindSlotIndex(slot);
        // Both looks must dress the slot, or at() below would throw.
        ASSERT_TRUE(ngheo.Attachments().count(index) && giau.Attachments().count(index)) << slot;
        // Compares the drawing data, not the names, so the same shape under two attachment names
        // would still fail.
        EXPECT_NE(ngheo.Attachments().at(index).begin()->second->shape, giau.Attachments().at(index).begin()->second->shape)
            << slot;
    }
    // The rich boy's gold watch and the modest boy's hood belong to one look each.
    EXPECT_TRUE(giau.Attachments().count(data.FindSlotIndex("watch")));
    EXPECT_FALSE(ngheo.Attachments().count(data.FindSlotIndex("watch")));
    EXPECT_TRUE(ngheo.Attachments().count(data.FindSlotIndex("hood")));
}

// Poses that make each animation read as its name, checked at one moment of the play.
TEST(CastSkeletons, AnimationsMoveThePartsTheirNamesPromise) {
    const std::string boys = "Boys";
    const Vector2 head = BoneAt(boys, "", "head", 0), shoulder = BoneAt(boys, "", "upperArmL", 0);
    struct Case {
        const char* what;
        bool holds;
    };
    // The conditions are worked out while the table is built and the loop at the end only reports
    // them, so one failure doesn't hide the rest. The stride needs one sample, at 0.25 s, but the
    // arm takes two, at 0.25 and 0.75 s, since one can't show a swing. y grows upward, so a
    // dropped head has the smaller y; the outstretched left hand lies toward negative x, more than
    // 0.9 from the shoulder. The mouth samples at 0.05 and 0.25 s catch two different drawings.
    const std::vector<Case> cases = {
        {"Boys Walk: the feet are apart mid-stride",
         std::fabs(BoneAt(boys, "Walk", "footL", 0.25f).x - BoneAt(boys, "Walk", "footR", 0.25f).x) > 0.5f},
        {"Boys Walk: the arms swing",
         std::fabs(BoneAt(boys, "Walk", "handR", 0.25f).x - BoneAt(boys, "Walk", "handR", 0.75f).x) > 0.3f},
        {"Boys Walk_Hold_Hand: the left hand reaches out sideways all along",
         BoneAt(boys, "Walk_Hold_Hand", "handL", 0).x < shoulder.x - 0.9f &&
             BoneAt(boys, "Walk_Hold_Hand", "handL", 0.5f).x < shoulder.x - 0.9f},
        {"Boys Walk_Hold_Hand: the legs still walk",
         std::fabs(BoneAt(boys, "Walk_Hold_Hand", "footL", 0.25f).x - BoneAt(boys, "Walk_Hold_Hand", "footR", 0.25f).x) > 0.5f},
        {"Boys Sad: the head drops", BoneAt(boys, "Sad", "head", 1.2f).y < head.y - 0.05f},
        {"Boys Sad: a frown", SlotShows(boys, "Sad", "mouth", 1.2f) == "sad"},
        {"Boys Idle: he breathes, no more",
         Vector2::Distance(BoneAt(boys, "Idle", "handR", 0.6f), BoneAt(boys, "", "handR", 0)) < 0.1f},
        {"Boys Standing_Smile_Talking: the mouth talks", SlotShows(boys, "Standing_Smile_Talking", "mouth", 0.05f) == "talk"},
        {"Boys Standing_Smile_Talking: and smiles", SlotShows(boys, "Standing_Smile_Talking", "mouth", 0.25f) == "grin"},
        {"Boys Standing_Smile_Talking: a hand gestures",
         BoneAt(boys, "Standing_Smile_Talking", "handR", 0.5f).y > BoneAt(boys, "", "handR", 0).y + 0.4f},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.holds) << c.what;
}

TEST(CastSkeletons, TheRivalTheStalkerAndTheSpiderMoveAsNamed) {
    // The heads are taken in the setup pose, so a raised hand is measured against where the head
    // rests, not where the animation moves it.
    const Vector2 rivalHead = BoneAt("Rival", "", "head", 0), stalkerHead = BoneAt("Stalker", "", "head", 0);
    struct Case {
        const char* what;
        bool holds;
    };
    // The camera check aims 0.4 above the head bone and accepts a hand within 0.5 of that point,
    // with the camera shown in the prop slot. The flash must be lit at 0.4 s and gone at 0.8 s, so
    // one that stays on fails. The spider's leg is compared by rotation, because turning a bone
    // about its own origin leaves that origin in place and a position would not show it.
    const std::vector<Case> cases = {
        {"Rival Walk: the feet are apart mid-stride",
         std::fabs(BoneAt("Rival", "Walk", "footL", 0.25f).x - BoneAt("Rival", "Walk", "footR", 0.25f).x) > 0.5f},
        {"Rival Idle: a hand on the hip", BoneAt("Rival", "Idle", "handL", 1).y > BoneAt("Rival", "", "handL", 0).y + 0.3f},
        {"Rival Idle: she talks", SlotShows("Rival", "Idle", "mouth", 0.1f) == "talk"},
        {"Rival Runaway: both hands above her head", BoneAt("Rival", "Runaway", "handL", 0.1f).y > rivalHead.y &&
                                                          BoneAt("Rival", "Runaway", "handR", 0.1f).y > rivalHead.y},
        {"Rival Runaway: she screams", SlotShows("Rival", "Runaway", "mouth", 0.1f) == "scream"},
        {"Stalker Take_Picture: the camera at his face",
         Vector2::Distance(BoneAt("Stalker", "Take_Picture", "handR", 0.2f), stalkerHead + Vector2{0, 0.4f}) < 0.5f &&
             SlotShows("Stalker", "Take_Picture", "prop", 0.2f) == "camera"},
        {"Stalker Take_Picture: the flash fires", SlotShows("Stalker", "Take_Picture", "flash", 0.4f) == "flash" &&
                                                      SlotShows("Stalker", "Take_Picture", "flash", 0.8f) != "flash"},
        {"Stalker Run_Away: he runs",
         std::fabs(BoneAt("Stalker", "Run_Away", "footL", 0.125f).x - BoneAt("Stalker", "Run_Away", "footR", 0.125f).x) > 0.6f},
        {"Spider Idle: the legs wiggle",
         std::fabs(Pose("Spider", "Idle", 0.15f)->FindBone("legL0")->WorldRotation() -
                       Pose("Spider", "Idle", 0.45f)->FindBone("legL0")->WorldRotation()) > 5},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.holds) << c.what;
}

TEST(CastSkeletons, TheFriendTheManAndTheDogMoveAsNamed) {
    // `friend` is a C++ keyword, hence the longer variable name.
    const std::string man = "StreetMan", dog = "BarkingDog", friendGirl = "Friend";
    struct Case {
        const char* what;
        bool holds;
    };
    // Drawings that come and go take two samples: the man laughs at 0.5 s and shows the plain
    // mouth at 1.8 s; the bark is out at 0.1 s and its slot empty at 0.24 s. Other checks measure
    // against the setup pose: his head must be more than 0.1 further along x, the dog's jaw
    // rotation more than 15 lower, and its body more than 0.05 higher. Idle poses get an upper
    // limit instead, 0.05 for his foot and 0.1 for the friend's hand.
    const std::vector<Case> cases = {
        {"StreetMan Run: the feet are far apart mid-stride",
         std::fabs(BoneAt(man, "Run", "footL", 0.15f).x - BoneAt(man, "Run", "footR", 0.15f).x) > 0.6f},
        {"StreetMan Run: his sneakers are seen from the side", SlotShows(man, "Run", "shoeL", 0.1f) == "shoeSide"},
        {"StreetMan Run: he leans forward", BoneAt(man, "Run", "head", 0.1f).x > BoneAt(man, "", "head", 0).x + 0.1f},
        {"StreetMan Idle: he laughs, then stops", SlotShows(man, "Idle", "mouth", 0.5f) == "laugh" &&
                                                      SlotShows(man, "Idle", "mouth", 1.8f) == "mouth"},
        {"StreetMan Idle: standing, his feet stay put",
         Vector2::Distance(BoneAt(man, "Idle", "footL", 1.0f), BoneAt(man, "", "footL", 0)) < 0.05f},
        {"BarkingDog Bark: a bark comes out of the open jaw", SlotShows(dog, "Bark", "bark", 0.1f) == "bark" &&
                                                                  SlotShows(dog, "Bark", "bark", 0.24f).empty()},
        {"BarkingDog Bark: the jaw drops open",
         Pose(dog, "Bark", 0.08f)->FindBone("jaw")->WorldRotation() < Pose(dog, "", 0)->FindBone("jaw")->WorldRotation() - 15},
        {"BarkingDog Bark: it hops", BoneAt(dog, "Bark", "body", 0.12f).y > BoneAt(dog, "", "body", 0).y + 0.05f},
        {"BarkingDog Bark: the legs paddle",
         std::fabs(BoneAt(dog, "Bark", "legFront", 0.12f).x - BoneAt(dog, "Bark", "legFront", 0.37f).x) < 0.2f},
        {"Friend Idle: she breathes, no more",
         Vector2::Distance(BoneAt(friendGirl, "Idle", "handR", 0.6f), BoneAt(friendGirl, "", "handR", 0)) < 0.1f},
        {"Friend Talk: her mouth talks", SlotShows(friendGirl, "Talk", "mouth", 0.0f) == "talk"},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.holds) << c.what;
}
