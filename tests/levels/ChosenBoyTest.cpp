// The boy chosen in level 7 is the one later levels build: the stored choice picks the template,
// his spot and turn under the level's boy parent, and the choice reaches the disk at once.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "levels/ChosenBoy.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/assets/Template.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefStore.h"
#include "support/EngineFixture.h"

using namespace vel;

namespace {

const AssetPath kNgheo{"Prefabs/Characters/BoyNgheo"};
const AssetPath kGiau{"Prefabs/Characters/BoyGiau"};

class ChosenBoyTest : public test::EngineTest {};

}  // namespace

TEST_F(ChosenBoyTest, TheStoredChoicePicksTheBoyHisSkinAndHisSpot) {
    struct Case {
        std::optional<int> stored;
        const char* skin;
        Vector3 position;
    };
    // No stored value and 0 both give the first boy; 1 and 2 both give the second, so the choice
    // is not a plain test for 1.
    const Case cases[] = {
        {std::nullopt, "boyNgheo", ChosenBoy::kNgheoPosition},
        {0, "boyNgheo", ChosenBoy::kNgheoPosition},
        {1, "boyGiau", ChosenBoy::kGiauPosition},
        {2, "boyGiau", ChosenBoy::kGiauPosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // Clears the value left by the previous case, so each one starts with nothing stored.
        PlayerPrefs::DeleteKey("Selected_Boy");
        if (c.stored) PlayerPrefs::SetInt("Selected_Boy", *c.stored);
        GameObject* parent = &engine().CreateObject("boyChacracter");
        // With the parent scaled by 5, a local height and the world height differ, which is why
        // the ground line below is 5 times the local constant.
        parent->transform().set_localScale({5, 5, 5});

        SkeletonAnimation* boy = ChosenBoy::Place(kNgheo, kGiau, parent->transform(), {0, 180, 0}, "Level");
        ASSERT_NE(boy, nullptr);
        Transform& root = *parent->transform().GetChild(0);
        // One child: just the chosen boy is built, not both with one hidden.
        EXPECT_EQ(parent->transform().childCount(), 1);
        EXPECT_EQ(boy->initialSkin, c.skin);
        EXPECT_NEAR(root.localPosition().x, c.position.x, 1e-6);
        EXPECT_NEAR(root.localPosition().y, c.position.y, 1e-6);
        EXPECT_NEAR(root.localPosition().z, c.position.z, 1e-6);
        EXPECT_NEAR(root.localEulerAngles().y, 180, 1e-4);
        // Either boy stands on the rich boy's ground line, whatever spot the script gives him.
        EXPECT_NEAR(boy->transform().position().y, 5 * ChosenBoy::kGiauPosition.y, 1e-4);
        // The field checked above is the requested skin; from here on the test looks at what the
        // live skeleton wears.
        ASSERT_NE(boy->skeleton().GetSkin(), nullptr);
        EXPECT_EQ(boy->skeleton().GetSkin()->Name(), c.skin);
    }
}

TEST_F(ChosenBoyTest, AMissingTemplateIsAnErrorNamingTheFieldAndPlacesNothing) {
    // 1 selects the second template, the one left unset or unknown below; the first stays valid
    // and must not be used in its place.
    PlayerPrefs::SetInt("Selected_Boy", 1);
    GameObject* parent = &engine().CreateObject("boyChacracter");
    EXPECT_EQ(ChosenBoy::Place(kNgheo, AssetPath{}, parent->transform(), {}, "Level8"), nullptr);
    EXPECT_EQ(Errors("Level8: field 'boyGiauCharacterPrefab' is not set"), 1u);
    EXPECT_EQ(ChosenBoy::Place(kNgheo, AssetPath{"Prefabs/Characters/Nobody"}, parent->transform(), {}, "Level8"), nullptr);
    EXPECT_EQ(Errors("Prefabs/Characters/Nobody"), 2u);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

TEST_F(ChosenBoyTest, StoringTheChoiceReachesTheDiskBeforeAnySave) {
    ASSERT_TRUE(ChosenBoy::Store(1));
    // A second store opened on the same folder has to find the value on disk; -1 would mean the
    // key was not written.
    PrefStore reopened(engine().dataDir());
    EXPECT_EQ(reopened.GetInt("Selected_Boy", -1), 1);
}
