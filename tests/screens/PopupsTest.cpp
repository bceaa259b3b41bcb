// The reward caption's amount, the lucky wheel's slots filled from the lucky-spin table, and the
// wheel's turn with its slots set upright a second later.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "data/LuckySpinItem.h"
#include "platform/assets/Template.h"
#include "platform/core/Transform.h"
#include "platform/scene/SceneScreenshot.h"
#include "platform/ui/Button.h"
#include "screens/RewardItem.h"
#include "screens/Spin.h"
#include "screens/UIPopupReward.h"
#include "support/EngineFixture.h"

namespace {

/// Degrees into 0..360.
float Turn(float degrees) {
    // fmod keeps the sign of its first argument, so negative angles need the extra 360: -7335
    // leaves -135, which becomes 225.
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360 : a;
}

class PopupsTest : public vel::test::EngineTest {
protected:
    // Makes the wheel from its real template and runs one frame, after which the slots are filled
    // from the table. It throws on failure because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    Spin& OpenWheel() {
        vel::GameObject* root = vel::Instantiate("Prefabs/Screens/LuckySpin");
        if (!root) throw std::runtime_error("the wheel template was not made");
        engine().RunFrames(1);
        return *root->transform().Find("Wheel")->gameObject().GetComponent<Spin>();
    }
    static RewardItem& Slot(Spin& wheel, std::size_t i) { return *wheel._rewardItems.at(i).get(); }
    static bool AmountShown(RewardItem& slot) { return slot.rewardTxt->gameObject().activeSelf(); }
    // Counts 60 frames to the second. The 0.5 rounds to the nearest frame before the cast cuts off
    // the fraction, so a product just below a whole number does not lose a frame.
    void RunSeconds(double seconds) { engine().RunFrames(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(PopupsTest, TheRewardCaptionShowsThePlusAndTheShortForm) {
    vel::GameObject& object = engine().CreateObject("Reward");
    auto& popup = object.AddComponent<UIPopupReward>();
    vel::GameObject& text = engine().CreateObject("Text");
    // The popup is built by hand here and not from a template, so its label has to be connected
    // before SetNumberReward writes to it.
    popup.textNumberReward = vel::Ref<vel::Label>(&text.AddComponent<vel::Label>());
    popup.SetNumberReward(12500);
    EXPECT_EQ(popup.textNumberReward->text, "+12.5K");
    popup.SetNumberReward(50);
    EXPECT_EQ(popup.textNumberReward->text, "+50");
}

struct SlotCase {
    const char* item;
    bool coins;
};

TEST_F(PopupsTest, OnlyTheWalletsGoldShowsTheCoinIconAndAnAmount) {
    Spin& wheel = OpenWheel();
    RewardItem& slot = Slot(wheel, 1);
    // Slot 1 has no coins in the shipped table, so after OpenWheel it still has an icon other than
    // the coin. The assertion below guards that, since the comparisons in the loop mean nothing if
    // the two icons are equal.
    const vel::AssetPath templateIcon = slot.rewardImg->sprite;
    ASSERT_NE(templateIcon, slot.brainPoint);
    const SlotCase cases[] = {
        {"Resources:Gem:5", false},
        {"Artifact:0:3", false},
        {"Fragment:0:2", false},
        {"Resources:Gold:250", true},
    };
    for (const SlotCase& c : cases) {
        LuckySpinItem row;
        row.item = Item(c.item);
        // Puts the icon back before each row, so that what is compared afterwards is the work of
        // this UpdateReward call and not a leftover from the row before.
        slot.rewardImg->sprite = templateIcon;
        slot.UpdateReward(row);
        EXPECT_EQ(AmountShown(slot), c.coins) << c.item;
        EXPECT_EQ(slot.rewardImg->sprite == slot.brainPoint, c.coins) << c.item;
        if (c.coins) {
            EXPECT_EQ(slot.rewardTxt->text, "250");
        }
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(PopupsTest, TheRealTableFillsAllEightSlots) {
    Spin& wheel = OpenWheel();
    ASSERT_EQ(wheel._rewardItems.size(), 8u);
    // One entry per slot; an empty string marks a slot that shows no amount and must not have the
    // coin icon.
    const char* amounts[] = {"50", "", "100", "", "200", "", "500", ""};
    for (std::size_t i = 0; i < 8; ++i) {
        RewardItem& slot = Slot(wheel, i);
        bool coins = amounts[i][0] != '\0';
        EXPECT_EQ(AmountShown(slot), coins) << i;
        if (coins) {
            EXPECT_EQ(slot.rewardTxt->text, amounts[i]) << i;
            EXPECT_EQ(slot.rewardImg->sprite, slot.brainPoint) << i;
        } else {
            EXPECT_NE(slot.rewardImg->sprite, slot.brainPoint) << i;
        }
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(PopupsTest, ATableLongerThanTheWheelFillsTheSlotsAndSaysSo) {
    // The root must be added before the wheel is opened, because the table is read while the wheel
    // fills its slots.
    engine().AddAssetRoot(std::filesystem::path(VELMORA_TEST_FIXTURES) / "luckyspin" / "long");
    Spin& wheel = OpenWheel();
    EXPECT_EQ(Errors("LuckySpinData has 9 rows but the wheel has 8 slots"), 1u);
    // The eight slots are still filled when the table is too long: slot 6 shows the same 500 as
    // with the shipped table.
    EXPECT_EQ(Slot(wheel, 6).rewardTxt->text, "500");
}

TEST_F(PopupsTest, ATurnEndsAfterTimeRotateAndTheSlotsStandUprightASecondLater) {
    Spin& wheel = OpenWheel();
    const vel::Vector3 target{0, 0, 135};
    EXPECT_TRUE(vel::SaveSceneScreenshot(engine(), vel::test::OutputPath("wheel-before.png").string()));
    int callbacks = 0;
    wheel.RotateSpin(target, [&] { ++callbacks; });
    // The turn and the slots are two separate calls with the same target. RotateSpin moves the
    // wheel over time, while this one sets the slots in a single step later on.
    wheel.UpdateRotationReward(target);
    RunSeconds(0.5);
    EXPECT_EQ(callbacks, 0);
    float half = Turn(wheel.transform().localEulerAngles().z);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 135) << "the short way, not through 360";
    // Together with the first half second this makes 30 + 27 = 57 frames, or 0.95 s: just short of
    // the end, so neither the callback nor the slots may have acted yet.
    RunSeconds(0.45);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FLOAT_EQ(Slot(wheel, 3).transform().localEulerAngles().z, 0) << "not before the second";
    // Six more frames reach 63, or 1.05 s, which is past both the end of the turn and the moment
    // the slots are set.
    RunSeconds(0.1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_NEAR(Turn(wheel.transform().localEulerAngles().z), 135, 0.01);
    // -(135 + 7200) is -135 modulo 360: upright against the wheel's turn.
    EXPECT_NEAR(Turn(Slot(wheel, 3).transform().localEulerAngles().z), 225, 0.01);
    // Runs on after the end to show that the callback is not called a second time.
    RunSeconds(0.5);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(vel::SaveSceneScreenshot(engine(), vel::test::OutputPath("wheel-after.png").string()));
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(PopupsTest, TheSpinControlTurnsTheWheelToTheTemplatesTarget) {
    Spin& wheel = OpenWheel();
    vel::Transform* control = wheel.transform().parent()->Find("ButtonSpin");
    ASSERT_NE(control, nullptr);
    // Invokes the button's event directly, so the test covers what the template connects to the
    // button and needs no pointer input.
    control->gameObject().GetComponent<vel::Button>()->onClick.Invoke("ButtonSpin");
    RunSeconds(1.1);
    EXPECT_NEAR(Turn(wheel.transform().localEulerAngles().z), Turn(wheel.spinTarget.z), 0.01);
    // 7200 is twenty full turns and drops out in Turn, leaving the negative of the wheel's own
    // angle. Both sides go through Turn because equal directions may be stored as different
    // angles.
    EXPECT_NEAR(Turn(Slot(wheel, 0).transform().localEulerAngles().z), Turn(-(wheel.spinTarget.z + 7200)), 0.01);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
