// How the last three levels end: their added loops stop when a new level starts, a video that
// pays after a retry dresses nobody, each dress walks off in its own shoes, and after the last
// reward the story starts again at level 1 from its intro, with the heroine as the play scene
// first drew her.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/AutoplayBot.h"
#include "levels/Level10Controller.h"
#include "levels/Level11Controller.h"
#include "levels/Level12Controller.h"
#include "levels/Level1Controller.h"
#include "levels/MCController.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/assets/Resources.h"
#include "platform/assets/Template.h"
#include "platform/scene/SkeletonAnimation.h"
#include "play/PlayHarness.h"

namespace play_test {
namespace {

class Level10_12EndingsTest : public PlayHarness {
protected:
    MCController& Heroine() { return *levels().mcController; }
    void TapObject(vel::GameObject& o) { Tap(ScreenOf(o.transform())); }
    void OpenDresses() {
        StartAtLevel(12);
        ASSERT_TRUE(RunUntil([&] { return Playable(); }, 14));
        RunSeconds(0.5);  // a person looks before tapping
    }
    void WearLeaf() {
        auto& l12 = Controller<Level12Controller>();
        TapObject(*l12.leafDressButton);
        RunSeconds(0.3);
        TapObject(*l12.confirmPopupButton);
    }
    void WearRed() {
        ASSERT_TRUE(RunUntil([] { return AdsManager::Instance()->HaveAds(); }, 3));
        TapObject(*Controller<Level12Controller>().sexyDressButton);
    }
};

// Each loop the three levels added, caught while it sounds: the retry's new level starts silent.
TEST_F(Level10_12EndingsTest, TheLevelsLoopsStopWhenTheRetriedLevelStarts) {
    struct Case {
        const char* what;
        int level;
        const char* clip;
        bool beforeInput;             ///< it sounds in the intro, before the level opens for input
        std::function<void()> reach;  ///< from there to the loop sounding
    };
    auto until = [&](const char* clip, double seconds) { ASSERT_TRUE(RunUntil([&] { return Sounding(clip); }, seconds)) << clip; };
    const Case cases[] = {
        {"the pots creak", 10, "PotsCreak", false, [&] { until("PotsCreak", 1); }},
        {"the couple walks off", 10, "HeelsOnPavement", false, [&] {
             float x = Controller<Level10Controller>().pots->transform().position().x;
             DrawLine({ScreenOfWorld({x - 1.8f, 2.2f, 0}), ScreenOfWorld({x, 2.0f, 0}), ScreenOfWorld({x + 1.8f, 2.3f, 0})}, 0.8);
             until("HeelsOnPavement", 8);
         }},
        {"the boy rummages", 11, "Rummage", true, [&] { until("Rummage", 6); }},
        {"the couple walks out", 11, "HeelsOnFloor", false, [&] {
             auto& l11 = Controller<Level11Controller>();
             vel::Vector3 key = l11.key->transform().position();
             Drag(ScreenOfWorld(key), ScreenOfWorld({2.6f, -8.4f, 0}), 0.5);
             Tap(ScreenOfWorld(key));
             until("HeelsOnFloor", 2);
         }},
        {"she walks to the wardrobe", 12, "HeelsOnFloor", false, [&] { WearLeaf(); until("HeelsOnFloor", 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAtLevel(c.level);
        if (!c.beforeInput) {
            ASSERT_TRUE(RunUntil([&] { return Playable(); }, 14));
            RunSeconds(0.5);
        }
        c.reach();
        ASSERT_TRUE(Sounding(c.clip));
        Tap(HudPoint("Retry"));
        RunSeconds(1.0);  // the new level's fade; none of its own loops has started yet
        EXPECT_FALSE(Sounding(c.clip)) << "the old level's loop goes on into the new one";
        ASSERT_TRUE(vel::SceneManager::LoadScene("ModePlay"));  // the next case starts from a fresh scene
        RunSeconds(0.1);
    }
}

TEST_F(Level10_12EndingsTest, ARedDressVideoThatPaysAfterARetryDressesNobody) {
    ScriptVideos({vel::RewardedOutcome::Complete});
    OpenDresses();
    WearRed();
    ASSERT_FALSE(vel::PlayerPrefs::HasKey(Level12Controller::kDressPrefKey)) << "the video is still playing";
    Hud().ResetLevel();  // what the rating popup's reload does while the ad plays
    RunSeconds(kAdShow + kAdLate + 1.5);
    EXPECT_EQ(Events("ad_rv_success").size(), 1u) << "the video did pay";
    EXPECT_FALSE(vel::PlayerPrefs::HasKey(Level12Controller::kDressPrefKey)) << "the old level's choice is not stored";
    EXPECT_EQ(Heroine().clothesSkin, "Clothes/Night_Club_Dress");
    EXPECT_FALSE(Mark().shown);
    EXPECT_FALSE(Playable()) << "the new level plays its intro";
    ASSERT_TRUE(RunUntil([&] { return Playable(); }, 14));
    auto& l12 = Controller<Level12Controller>();
    EXPECT_TRUE(l12.leafDressButton->activeSelf() && l12.sexyDressButton->activeSelf()) << "the choice is open again";
    EXPECT_EQ(Errors(), 0u);
}

// The leaf dress walks off in walking heels; the video dress keeps her standing shoes, as the
// scene was first made.
TEST_F(Level10_12EndingsTest, EachDressWalksOffInTheShoesItsSceneGivesIt) {
    struct Case {
        const char* dress;
        bool video;
        const char* clothes;
        const char* shoes;
    };
    for (Case c : {Case{"leaf", false, "Clothes/Leaf_Dress", "Shoes/High_Heels_Walk"},
                   Case{"red", true, "Clothes/Red_Dress", "Shoes/High_Heels_Idle"}}) {
        SCOPED_TRACE(c.dress);
        if (c.video) ScriptVideos({vel::RewardedOutcome::Complete});
        OpenDresses();
        if (c.video) WearRed();
        else WearLeaf();
        ASSERT_TRUE(RunUntil([&] { return Heroine().mcAnimState->GetCurrent(0)->GetAnimation().Name() == "Walk"; }, 4));
        EXPECT_EQ(Heroine().clothesSkin, c.clothes);
        EXPECT_EQ(Heroine().shoesSkin, c.shoes);
        ASSERT_TRUE(vel::SceneManager::LoadScene("ModePlay"));
        RunSeconds(0.1);
        vel::PlayerPrefs::DeleteKey(Level12Controller::kDressPrefKey);
    }
}

// From the hidden key through the dress to the next level: the record wraps to level 1, the
// caption keeps counting, and level 1 plays its intro with her default look, drawn with the play
// scene's sorting order and mask (level 11 masked her, level 12 raised her).
TEST_F(Level10_12EndingsTest, AfterTheLastRewardTheStoryStartsAgainAtLevelOneInHerDefaultLook) {
    auto fresh = vel::Resources::Load<vel::Template>("Prefabs/Heroine");
    ASSERT_TRUE(fresh);
    vel::GameObject* model = vel::Instantiate(*fresh, nullptr);
    ASSERT_TRUE(model);
    auto* modelDrawing = model->GetComponentInChildren<vel::SkeletonAnimation>(true);
    ASSERT_TRUE(modelDrawing);
    const int playOrder = modelDrawing->sortingOrder;
    const auto playMask = modelDrawing->maskInteraction;
    engine().Destroy(model);

    AutoplayBot* bot = nullptr;
    StartAtLevel(11, [&] { bot = &AutoplayBot::Attach(engine(), {.stopAfterLevels = 2}); });
    const int count = record().countLevel;
    bool masked = false, raised = false, introSeen = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            auto* drawing = Heroine().mcAnimation.get();
            masked |= drawing->maskInteraction != playMask;
            raised |= drawing->sortingOrder != playOrder && record().currentLevel == 12;
            if (levels().currentLevel && Level().GetComponent<Level1Controller>())
                introSeen |= Heroine().clothesSkin == MCController::kDefaultClothes && !Playable();
            return bot->ended();
        },
        200));
    ASSERT_TRUE(bot->finished());
    ASSERT_TRUE(masked && raised) << "levels 11 and 12 changed how she is drawn";
    EXPECT_EQ(record().currentLevel, 1);
    EXPECT_EQ(record().countLevel, count + 2);
    EXPECT_EQ(Hud().textLevel->text, "Level " + std::to_string(count + 2)) << "the caption keeps counting";
    ASSERT_NE(Level().GetComponent<Level1Controller>(), nullptr);
    EXPECT_TRUE(introSeen) << "level 1 opens with its intro, in her default look";
    EXPECT_EQ(Heroine().mcAnimation->sortingOrder, playOrder);
    EXPECT_EQ(Heroine().mcAnimation->maskInteraction, playMask);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace play_test
