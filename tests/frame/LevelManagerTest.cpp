/*
 * Runs the play scene against a fixture with two levels and checks the life of a level: loading
 * from the player record, showing a right or wrong answer, moving on, and staying idle when the
 * record, table or template is unusable. StartUp prepares the manager and record, OpenPlay opens
 * the scene, and StartAndPlay is used where nothing has to change in between. Answers go in
 * through the level's controller or ShowResult and come out as marks, end-of-game events and
 * analytics. A level accepts one win, so tests that need another load a level again.
 */
#include <gtest/gtest.h>

#include "analytics/TrackingHelper.h"
#include "frame/BaseSegment.h"
#include "frame/UtilityGame.h"
#include "levels/LevelTestController.h"
#include "play/PlayStartup.h"
#include "platform/ads/AdNetworkSimulator.h"
#include "platform/assets/Template.h"
#include "platform/scene/Animator.h"
#include "platform/tween/Tween.h"

namespace play_test {
namespace {

using vel::Vector3;

class LevelManagerTest : public PlayTest {
protected:
    // Looks the object up afresh on each call, because loading a level replaces the whole tree. It
    // needs a loaded level, and a reference kept from it does not outlive the next load.
    vel::Transform& Hulk() { return *levels().currentLevel->transform().Find("LevelTest/Canvas/Hulk"); }
    vel::GameObject& Success() { return *levels().success; }
    vel::GameObject& Fail() { return *levels().fail; }
    LevelTestController& Controller() { return *levels().currentLevel->GetComponentInChildren<LevelTestController>(); }
    // Measures in viewport units, so the expected heights do not depend on the camera's size or
    // position: -1 is the hand's resting place and -0.2 its raised one.
    float HandViewportY() {
        return levels().camera->WorldToViewportPoint(levels().handClap->transform().position()).y;
    }
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST_F(LevelManagerTest, SceneStartLoadsTheRecordsLevelAndReportsItsStart) {
    StartAndPlay();
    ASSERT_TRUE(levels().currentLevel);
    // The name carries the record's level_id_origin 901, not the level number 1.
    EXPECT_EQ(levels().currentLevel->name(), "Level901");
    EXPECT_EQ(levels().currentLevel->transform().parent(), &levels().levelsParentTranform->transform());
    EXPECT_EQ(levels().currentLevel->transform().GetSiblingIndex(), 0);  // behind the parked heroine
    EXPECT_EQ(levels().LevelCount(), 2);
    EXPECT_TRUE(levels().isGameplaying);
    EXPECT_EQ(record().GameCount(), 1);
    EXPECT_EQ(record().LevelIdOrigin(), 901);
    EXPECT_NEAR(HandViewportY(), -1, 1e-4);

    auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(Text(starts[0], "level_id"), "01");
    EXPECT_EQ(Text(starts[0], "level_retry"), "00");
    EXPECT_EQ(LastProperty("game_count"), "01");
    // Padding fills up to two digits and cuts nothing, so 901 stays whole beside the game count
    // "01".
    EXPECT_EQ(LastProperty("level_id_origin"), "901");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(LevelManagerTest, ReloadingDestroysTheOldLevelAndItsAttachedObjects) {
    StartAndPlay();
    // A Ref tests false once its object is destroyed, which is how the checks after the reload see
    // that the old level and the rope are gone.
    vel::Ref<vel::GameObject> first = levels().currentLevel;
    vel::GameObject& attached = engine().CreateObject("Rope");
    levels().AddObjectAttach(&attached);
    vel::Ref<vel::GameObject> rope(&attached);
    // The level borrows the heroine, moves her and waits for her animation to end.
    MCController& heroine = *levels().mcController;
    // As a child of the old level she would be destroyed with it, so LoadLevel has to move her out
    // first.
    heroine.transform().SetParent(&first->transform(), false);
    vel::Tween::MoveX(heroine.transform(), 5, 2);
    bool oldStepRan = false;
    // The callback must be dropped by the reload. If the walk still ended on her, oldStepRan would
    // turn true during the seconds that run later.
    heroine.PlayAnimation("Walk", false)->Complete = [&](vel::TrackEntry&) { oldStepRan = true; };

    TrackingHelper::countRetry() = 3;
    levels().LoadLevel(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(rope);
    EXPECT_TRUE(levels().objectAttachs.empty());
    ASSERT_TRUE(levels().currentLevel);
    EXPECT_NE(levels().currentLevel.get(), first.get());
    EXPECT_EQ(record().GameCount(), 2);
    auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(Text(starts[1], "level_retry"), "03");

    // She survived the old level, parked, and nothing of the old level runs on her.
    ASSERT_TRUE(levels().mcController);
    EXPECT_EQ(heroine.transform().parent(), &levels().levelsParentTranform->transform());
    ExpectNear(heroine.transform().localPosition(), LevelManager::kHeroineParking);
    // Three seconds outlast the two-second move started on the old level, so a tween left alive
    // would have pulled her away from the parking place.
    engine().RunSeconds(3);
    ExpectNear(heroine.transform().localPosition(), LevelManager::kHeroineParking);
    EXPECT_FALSE(oldStepRan);
}

TEST_F(LevelManagerTest, LoadLevelRefusesLevelsOutsideTheList) {
    StartAndPlay();
    // The record itself is in range here, so a wrong argument is refused and the running level
    // stays. Neither the game count nor the number of level starts goes up.
    for (int level : {0, 3, -1}) {
        std::string said = "cannot load level " + std::to_string(level) + ": the levels are 1..2";
        std::size_t before = Errors(said);
        levels().LoadLevel(level);
        EXPECT_EQ(Errors(said), before + 1) << level;
    }
    EXPECT_EQ(Events("level_start").size(), 1u);
    EXPECT_EQ(record().GameCount(), 1);
}

TEST_F(LevelManagerTest, ARecordLevelOutsideTheTableRestartsAtLevelOneAndIsSaved) {
    struct Case {
        int current, last;
        int wantLast;
    };
    // A damaged save meets the scene start; a debug jump meets LoadLevel during play.
    for (bool duringPlay : {false, true}) {
        // The last level is brought into 1..2 even when the current one is fine: {2, 5} plays
        // level 2 without a message but stores 2 as last. 9 becomes 2 and -4 becomes 1.
        for (Case c : {Case{0, 1, 1}, Case{7, 9, 2}, Case{2, 5, 2}, Case{-4, -4, 1}}) {
            bool outside = c.current < 1 || c.current > 2;
            if (duringPlay && !outside) continue;  // a level in range is simply loaded
            SCOPED_TRACE(testing::Message() << c.current << (duringPlay ? " during play" : " at scene start"));
            // Starts each case in a fresh scene, so that no level from the case before is still
            // loaded.
            engine().BeginNewScene("Reset");
            StartUp();
            if (duringPlay) OpenPlay();
            record().currentLevel = c.current;
            record().lastLevel = c.last;
            // The same message is logged by several cases, so the check compares with the count
            // taken just before the load.
            std::size_t errors = Errors("outside 1..2; playing level 1");
            if (duringPlay) levels().LoadLevel(c.current);
            else OpenPlay();
            int wantCurrent = outside ? 1 : c.current;
            EXPECT_EQ(Errors("outside 1..2; playing level 1"), errors + (outside ? 1 : 0));
            EXPECT_EQ(record().currentLevel, wantCurrent);
            EXPECT_EQ(record().lastLevel, c.wantLast);
            // Reads the stored copy, since a repair made in memory alone would leave the damaged
            // save for the next start.
            DataCreatePlayer stored = UtilityGame::LoadDataCreatePlayer();
            EXPECT_EQ(stored.currentLevel, wantCurrent);
            EXPECT_EQ(stored.lastLevel, c.wantLast);
            ASSERT_TRUE(levels().currentLevel);
            EXPECT_EQ(levels().currentLevel->name(), wantCurrent == 1 ? "Level901" : "Level902");
            EXPECT_TRUE(levels().isGameplaying);
        }
    }
}

// A segment whose table asset does not exist, or one whose table has no rows.
class MissingTableSegment : public BaseSegment {
protected:
    // Segment5 leads to Configuration/LevelDesign5, the path that the expected errors name.
    Segment MySegment() const override { return Segment::Segment5; }
};

TEST_F(LevelManagerTest, NoLevelTableLeavesThePlaySceneIdleAndTheRecordUntouched) {
    for (bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        engine().BeginNewScene("Reset");
        StartUp();
        GameManager::Instance()->segment = std::make_unique<MissingTableSegment>();
        // Setting a table without rows reaches the second error: a table is present, but it holds
        // nothing to play.
        if (empty) static_cast<BaseSegment&>(*GameManager::Instance()->segment).SetLevelDesignData(std::make_shared<LevelDesignData>());
        record().currentLevel = 2;
        record().lastLevel = 2;
        // Level 2 is stored beforehand, so a fallback to level 1 would show both in memory and in
        // storage.
        UtilityGame::SaveUserData(record());
        OpenPlay();
        EXPECT_EQ(Errors(empty ? "Configuration/LevelDesign5 has no rows" : "Configuration/LevelDesign5 is missing"), 1u);
        EXPECT_FALSE(levels().currentLevel);
        EXPECT_FALSE(levels().isGameplaying);
        EXPECT_EQ(levels().LevelCount(), 0);
        EXPECT_EQ(record().currentLevel, 2);
        EXPECT_EQ(UtilityGame::LoadDataCreatePlayer().currentLevel, 2);
    }
    EXPECT_TRUE(Events("level_start").empty());
}

TEST_F(LevelManagerTest, AMissingLevelTemplateIsAnErrorNamingItsPath) {
    // Added before the start, because the level is loaded while the scene opens. The error then
    // names Level999 instead of the usual Level901.
    engine().AddAssetRoot(FixtureRoot() / "missing");
    StartAndPlay();
    EXPECT_EQ(Errors("the template Prefabs/Levels/Level999 is missing"), 1u);
    EXPECT_FALSE(levels().currentLevel);
    EXPECT_FALSE(levels().isGameplaying);
    EXPECT_TRUE(Events("level_start").empty());
}

TEST_F(LevelManagerTest, ThePlaySceneWithoutASegmentStaysIdle) {
    // Opens the scene without StartUp, so neither a record nor a segment has been prepared.
    OpenPlay();
    EXPECT_EQ(Errors("opened without a player record or segment"), 1u);
    EXPECT_FALSE(levels().currentLevel);
    EXPECT_FALSE(levels().isGameplaying);
}

TEST_F(LevelManagerTest, TheSceneStartAndEachLevelAskForAnInterstitialAndTheBannerShows) {
    StartUp();
    vel::AdNetworkSimulator& network = vel::AdNetworkSimulator::Current();
    // Counted after StartUp, so requests made during start-up are left out of the sums below.
    int requests = network.interstitialLoadRequests();
    ASSERT_FALSE(network.IsBannerShown());
    OpenPlay();
    EXPECT_EQ(network.interstitialLoadRequests(), requests + 2);  // the level's and the scene start's
    // The banner appears some time after the scene opens, so frames run until it shows or the
    // limit of 5 is reached.
    vel::test::RunUntilReal(engine(), [&] { return network.IsBannerShown(); }, 5);
    EXPECT_TRUE(network.IsBannerShown());
    levels().LoadLevel(1);
    // A reload adds one request, since the scene start does not happen again.
    EXPECT_EQ(network.interstitialLoadRequests(), requests + 3);
}

TEST_F(LevelManagerTest, ClickCorrectShowsTheSuccessMarkAtItsTargetOrAtCenter) {
    StartAndPlay();
    EndGameCounter ends;
    CountEndGame(ends);
    vel::Transform* center = levels().Center();
    ASSERT_NE(center, nullptr);

    // Without a target the mark goes to the object given by Center().
    Controller().ClickCorrect();
    EXPECT_TRUE(Success().activeSelf());
    ExpectNear(Success().transform().position(), center->position());
    EXPECT_TRUE(Success().GetComponent<vel::Animator>()->IsPlaying());
    EXPECT_EQ(Success().GetComponent<vel::Animator>()->current()->name, "Appear");
    EXPECT_FALSE(levels().isGameplaying);
    EXPECT_EQ(ends.wins, 1);

    // The first win closed the level to further wins; loading it again makes the second one count.
    levels().LoadLevel(1);
    vel::GameObject& target = engine().CreateObject("Target");
    target.transform().set_position({2, -3, 0});
    Controller().ClickCorrect(&target.transform());
    ExpectNear(Success().transform().position(), {2, -3, 0});
    EXPECT_EQ(ends.wins, 2);
}

TEST_F(LevelManagerTest, ClickCorrectAfterTheEndOnlyPlaysTheSound) {
    StartAndPlay();
    EndGameCounter ends;
    CountEndGame(ends);
    Controller().ClickCorrect();
    // The wait matters twice: the mark must have hidden itself and the win sound must be over, or
    // the second click could not be told apart from the first.
    engine().RunSeconds(1.5);  // the mark has appeared and hidden itself; the sounds are over
    ASSERT_FALSE(Success().activeSelf());
    ASSERT_FALSE(Sounding("Win"));

    Controller().ClickCorrect();
    engine().Tick();
    EXPECT_TRUE(Sounding("Win"));
    EXPECT_FALSE(Success().activeSelf());
    EXPECT_EQ(ends.wins, 1);
    EXPECT_EQ(Events("level_win").size(), 1u);
}

TEST_F(LevelManagerTest, OneSuccessPerLevelLoad) {
    StartAndPlay();
    EndGameCounter ends;
    CountEndGame(ends);
    // The first call wins. The four after it arrive by different routes, among them a wrong
    // answer, and must change nothing: one win, no loss and no fail mark.
    levels().ShowResult(levels().Center(), Result::True);
    levels().ShowResult(&Hulk(), Result::True);
    Controller().LevelComplete();
    Controller().ClickCorrect(&Hulk());
    levels().ShowResult(levels().Center(), Result::False);
    EXPECT_EQ(ends.wins, 1);
    EXPECT_EQ(ends.losses, 0);
    EXPECT_FALSE(Fail().activeSelf());
    // Lets the delayed win report go out before the events are counted.
    engine().RunSeconds(2);
    EXPECT_EQ(Events("level_win").size(), 1u);

    levels().LoadLevel(1);
    Controller().LevelComplete();
    EXPECT_EQ(ends.wins, 2);
}

TEST_F(LevelManagerTest, AWrongAnswerPostsShowEndGameFalseAndLeavesTheLevel) {
    StartAndPlay();
    EndGameCounter ends;
    CountEndGame(ends);
    vel::Ref<vel::GameObject> level = levels().currentLevel;
    // Kept to show that a wrong answer leaves the level's objects where they were.
    Vector3 hulkAt = Hulk().localPosition();

    Controller().ClickInCorrect(&Hulk());
    EXPECT_EQ(ends.losses, 1);
    EXPECT_EQ(ends.wins, 0);
    EXPECT_FALSE(levels().isGameplaying);
    EXPECT_TRUE(Fail().activeSelf());
    EXPECT_FALSE(Success().activeSelf());
    // Long enough for the fail mark to appear and hide itself again, and for a win report or a
    // rising hand to show up if one had been started by mistake.
    engine().RunSeconds(2);
    EXPECT_TRUE(level);
    ExpectNear(Hulk().localPosition(), hulkAt);
    EXPECT_FALSE(Fail().activeSelf());
    EXPECT_TRUE(Events("level_win").empty());
    EXPECT_NEAR(HandViewportY(), -1, 1e-4);  // no hand for a loss

    // The player may try again: a later right answer still wins.
    Controller().ClickCorrect(&Hulk());
    EXPECT_EQ(ends.wins, 1);
}

TEST_F(LevelManagerTest, TheHandRisesOnAWinAndGoesBackForTheNextLevel) {
    StartAndPlay();
    Controller().ClickCorrect();
    // Caught partway up: after 0.2 seconds the hand has left -1 but has not reached -0.2. At 0.5
    // seconds in total it has arrived.
    engine().RunSeconds(0.2);
    EXPECT_GT(HandViewportY(), -1);
    EXPECT_LT(HandViewportY(), -0.2);
    engine().RunSeconds(0.3);
    EXPECT_NEAR(HandViewportY(), -0.2, 1e-4);
    EXPECT_NEAR(levels().camera->WorldToViewportPoint(levels().handClap->transform().position()).x, 0.5, 1e-4);

    // Completing the level loads the next one, which puts the hand back at once, without a frame
    // in between.
    GameManager::Instance()->CompleteLevel();
    EXPECT_NEAR(HandViewportY(), -1, 1e-4);
    EXPECT_EQ(levels().currentLevel->name(), "Level902");
    // A rise still running from the win would lift the hand again during this half second.
    engine().RunSeconds(0.5);
    EXPECT_NEAR(HandViewportY(), -1, 1e-4);
}

TEST_F(LevelManagerTest, AMissingCenterShowsTheMarkAtTheCameraCentre) {
    StartAndPlay();
    engine().Destroy(engine().Find("Center"));
    // Lets the destruction take effect, so that the search for "Center" really finds nothing.
    engine().Tick();
    Controller().ClickCorrect();
    EXPECT_EQ(Errors("no object named \"Center\""), 1u);
    EXPECT_TRUE(Success().activeSelf());
    Vector3 cam = levels().camera->transform().position();
    // x and y come from the camera, but z is 0, so the mark does not lie at the camera's own
    // depth.
    ExpectNear(Success().transform().position(), {cam.x, cam.y, 0});
}

TEST_F(LevelManagerTest, TheWinIsReportedForTheLevelThatWasWon) {
    StartAndPlay();
    // Completing the level sets this counter back to 0 before the report goes out, so "02" below
    // proves that the value was taken at the moment of the win.
    TrackingHelper::countRetry() = 2;
    Controller().ClickCorrect();
    // The next level opens before the mark has finished appearing.
    GameManager::Instance()->CompleteLevel();
    engine().RunSeconds(1.5);
    auto wins = Events("level_win");
    ASSERT_EQ(wins.size(), 1u);
    // The record has already moved on to level 2 by now; the report must still name level 1.
    EXPECT_EQ(Text(wins[0], "level_id"), "01");
    EXPECT_EQ(Text(wins[0], "level_retry"), "02");
    EXPECT_EQ(LastProperty("best_level"), "01");
}

}  // namespace
}  // namespace play_test
