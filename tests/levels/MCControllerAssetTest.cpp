// The heroine's skeleton holds every skin and animation the levels ask for, every attachment is a
// shape the renderer can draw, and the animations move the parts their names promise.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/ShapeDesc.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"

using namespace vel;

namespace {

// The function static is built on the first call and lives to the end of the program, so the tests
// and the helpers below share one parsed skeleton. The path is joined by the compiler, so
// VELMORA_SOURCE_DIR has to expand to a string literal.
const std::shared_ptr<const SkeletonData>& Heroine() {
    static const auto data = SkeletonData::FromFile(VELMORA_SOURCE_DIR "/assets/Skeletons/Heroine.json");
    return data;
}

// These names go to FindSkin exactly as spelled, including the space before the underscore in the
// first one.
const std::vector<std::string> kClothes = {"Clothes/Skin _Default", "Clothes/Night_Club_Dress", "Clothes/Towel",
                                           "Clothes/Bikini", "Clothes/Leaf_Dress", "Clothes/Red_Dress"};
const std::vector<std::string> kEmotions = {"Emotions/Default_Emotion", "Emotions/Angry", "Emotions/Cry",
                                            "Emotions/Get_Hurt", "Emotions/Joke", "Emotions/Kiss",
                                            "Emotions/Shock", "Emotions/Shy", "Emotions/Smile"};
const std::vector<std::string> kShoes = {"Shoes/Shoes_Default_Idle", "Shoes/Shoes_Default_Walk", "Shoes/High_Heels_Idle",
                                         "Shoes/High_Heels_Walk", "Shoes/Foot_Idle", "Shoes/Foot_Walk"};
const std::vector<std::string> kAnimations = {
    "Idle", "Idle_2", "Walk", "Walk_Hold_Hand", "Walk_Smile", "Walk_Wear_Towel", "Thinking", "Shy", "Shock",
    "Slap", "Call", "Cry", "Get_Hurt", "Knock_Door", "Wear_Glass", "Wear_Glass_Idle",
    "Stand_Talking_Wear_Night_Club_Offset"};
const std::vector<std::string> kGlasses = {"Glasses/Glasses"};

// Attachments() is keyed by slot index, so the slot name is turned into an index first. The answer
// says only that the skin has an entry for the slot, not which attachments are in it.
bool Dresses(const Skin& skin, const char* slot) {
    int index = Heroine()->FindSlotIndex(slot);
    return skin.Attachments().count(index) > 0;
}

/// World position of a bone `time` seconds into an animation (the pose, not the play).
Vector2 BoneAt(const std::string& animation, const char* bone, float time) {
    // Each call poses a skeleton of its own, so no pose carries over from one sample to the next
    // and the order of calls does not matter.
    Skeleton skeleton(Heroine());
    // An empty name skips Apply and leaves the starting pose, which later checks use as their
    // reference. Any other name must exist, since the result of FindAnimation is used unchecked.
    if (!animation.empty()) Heroine()->FindAnimation(animation)->Apply(skeleton, time);
    skeleton.UpdateWorldTransform();
    return skeleton.FindBone(bone)->WorldPosition();
}

}  // namespace

TEST(MCControllerAsset, HasEverySkinTheLevelsUseAndEachDressesItsParts) {
    ASSERT_NE(Heroine(), nullptr);
    struct Group {
        // A reference, so the list must outlive the group; the lists at namespace scope do.
        const std::vector<std::string>& names;
        std::vector<const char*> slots;  // what each skin of the group must dress
    };
    // Shoes have no required slots here because either a shoe or a bare foot will do on each side.
    // The second loop below checks that choice.
    const std::vector<Group> groups = {
        {kClothes, {"top"}},
        {kEmotions, {"eyeL", "eyeR", "mouth"}},
        {kShoes, {}},
        {kGlasses, {"glassesL", "glassesR"}},
    };
    for (const Group& group : groups)
        for (const std::string& name : group.names) {
            SCOPED_TRACE(name);
            // The assertion ends the test at the first missing skin, so the shoe loop further down
            // can dereference its lookups without testing them again.
            const Skin* skin = Heroine()->FindSkin(name);
            ASSERT_NE(skin, nullptr);
            EXPECT_GT(skin->Count(), 0u);
            for (const char* slot : group.slots) EXPECT_TRUE(Dresses(*skin, slot)) << slot;
        }
    // Every pair of shoes, or bare feet, shows on both feet.
    for (const std::string& name : kShoes) {
        const Skin& skin = *Heroine()->FindSkin(name);
        // Each side is judged alone: a skin with entries for shoeL and footR would pass, one with
        // shoeL and footL but nothing on the right would not.
        EXPECT_TRUE((Dresses(skin, "shoeL") || Dresses(skin, "footL")) && (Dresses(skin, "shoeR") || Dresses(skin, "footR")))
            << name;
    }
}

TEST(MCControllerAsset, EveryAttachmentIsADrawableShape) {
    int count = 0;
    for (const auto& [skinName, skin] : Heroine()->Skins())
        for (const auto& [slot, attachments] : skin->Attachments())
            for (const auto& [name, attachment] : attachments) {
                // The parsed shape is thrown away, because all that matters is that FromJson
                // accepts the attachment's description. The slot key is an index into Slots(),
                // used here to print a readable name.
                EXPECT_NO_THROW(ShapeDesc::FromJson(attachment->shape))
                    << skinName << " / " << Heroine()->Slots()[static_cast<std::size_t>(slot)].name << " / " << name;
                ++count;
            }
    // Without this, a skeleton with no skins or attachments would pass, since the loops would have
    // nothing to check.
    EXPECT_GT(count, 100);
}

TEST(MCControllerAsset, HasEveryAnimationTheLevelsPlayAndEachMoves) {
    for (const std::string& name : kAnimations) {
        SCOPED_TRACE(name);
        const Animation* animation = Heroine()->FindAnimation(name);
        ASSERT_NE(animation, nullptr);
        EXPECT_GE(animation->Duration(), 0.5f);
        // Some hand or foot travels at least a tenth of a unit through one play.
        float most = 0;
        for (const char* bone : {"handL", "handR", "footL", "footR", "head"}) {
            // Twelve samples are spread evenly over the play and compared with the pose at time 0,
            // so a 1.2 second animation is sampled every 0.1 seconds. The samples in between
            // matter: a loop can end where it began, and its last sample would then show no
            // movement. The largest distance over the five bones is kept.
            Vector2 start = BoneAt(name, bone, 0);
            for (int i = 1; i <= 12; ++i)
                most = std::max(most, Vector2::Distance(start, BoneAt(name, bone, animation->Duration() * i / 12)));
        }
        EXPECT_GT(most, 0.1f);
    }
}

// Poses that make each animation read as its name, checked at one moment of the play.
TEST(MCControllerAsset, AnimationsMoveThePartsTheirNamesPromise) {
    // Both points come from the starting pose and are the fixed marks for the table below. The
    // first is the position of the head bone itself.
    const Vector2 chin = BoneAt("", "head", 0), shoulderHeight = BoneAt("", "upperArmR", 0);
    auto near = [](Vector2 a, Vector2 b, float d) { return Vector2::Distance(a, b) < d; };
    struct Case {
        const char* what;
        bool holds;
    };
    // The conditions are worked out while the table is built, and the loop after it only reports
    // them, so one failure does not hide the rest. For Call, the hand must be less than 0.3 from a
    // point 0.35 to the side of and 0.35 above the head bone's starting position.
    const std::vector<Case> cases = {
        {"Walk: the feet are apart mid-stride",
         std::fabs(BoneAt("Walk", "footL", 0.25f).x - BoneAt("Walk", "footR", 0.25f).x) > 0.5f},
        {"Walk: the arms swing", std::fabs(BoneAt("Walk", "handR", 0.25f).x - BoneAt("Walk", "handR", 0.75f).x) > 0.3f},
        {"Call: a hand at the ear", near(BoneAt("Call", "handR", 1), chin + Vector2{0.35f, 0.35f}, 0.3f)},
        {"Thinking: a hand at the chin", near(BoneAt("Thinking", "handR", 1.2f), chin, 0.3f)},
        {"Cry: the head goes down", BoneAt("Cry", "head", 0.6f).y < chin.y - 0.03f},
        {"Cry: both hands at the face", BoneAt("Cry", "handL", 0.6f).y > shoulderHeight.y &&
                                            BoneAt("Cry", "handR", 0.6f).y > shoulderHeight.y},
        {"Slap: the hand is up before the swing", BoneAt("Slap", "handR", 0.3f).y > chin.y},
        {"Slap: the hand swings out at face height",
         BoneAt("Slap", "handR", 0.42f).x > 0.8f && BoneAt("Slap", "handR", 0.42f).y > shoulderHeight.y - 0.3f},
        {"Shock: she jolts back", std::fabs(BoneAt("Shock", "hip", 0.6f).x) > 0.08f},
        {"Shock: both hands up", BoneAt("Shock", "handL", 0.6f).y > shoulderHeight.y &&
                                     BoneAt("Shock", "handR", 0.6f).y > shoulderHeight.y},
        {"Shy: the hands together in front", near(BoneAt("Shy", "handL", 1), BoneAt("Shy", "handR", 1), 0.2f)},
        {"Knock_Door: the fist moves between knocks",
         Vector2::Distance(BoneAt("Knock_Door", "handR", 0.3f), BoneAt("Knock_Door", "handR", 0.4f)) > 0.2f},
        {"Wear_Glass: the hand reaches the eyes", near(BoneAt("Wear_Glass", "handR", 0.65f), chin + Vector2{0, 0.35f}, 0.3f)},
        {"Get_Hurt: knocked back and bent", std::fabs(BoneAt("Get_Hurt", "hip", 0.5f).x) > 0.1f},
        {"Idle: she breathes, no more", Vector2::Distance(BoneAt("Idle", "handR", 0.6f), BoneAt("", "handR", 0)) < 0.1f},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.holds) << c.what;

    // The glasses animations show the glasses without the glasses skin.
    for (const char* name : {"Wear_Glass", "Wear_Glass_Idle"}) {
        // No skin is set on this skeleton, so the glasses cannot come from one. The pose is taken
        // at the full duration, which checks the end of the play.
        Skeleton skeleton(Heroine());
        const Animation& animation = *Heroine()->FindAnimation(name);
        animation.Apply(skeleton, animation.Duration());
        EXPECT_NE(skeleton.FindSlot("glassesL")->attachment, nullptr) << name;
    }
}
