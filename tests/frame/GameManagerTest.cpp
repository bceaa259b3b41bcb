// The game manager's rules: level advance, rating, start-up settings, pause and quit.
#include <gtest/gtest.h>

#include "analytics/TrackingHelper.h"
#include "frame/EventDispatcher.h"
#include "frame/GameManager.h"
#include "frame/UtilityGame.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/app/Application.h"
#include "platform/app/ProtectedPrefs.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/ReactiveTimers.h"
#include "platform/ui/LogViewer.h"
#include "support/EngineFixture.h"
#include "../analytics/TrackingTestSupport.h"

namespace {

class Game : public vel::test::EngineTest {
protected:
    // Loads the player record first, because the tests dereference dataCreatePlayer. A test about
    // the time before loading takes GameManager::Instance() directly instead.
    GameManager& Loaded() {
        GameManager* game = GameManager::Instance();
        game->LoadPlayerCreated();
        return *game;
    }
};

// The next level follows from the furthest level, not from the one just played: current 2 with
// last 3 gives 4 for both. Past the end both return to 1, as with last 12 of 12. countLevel does
// not wrap; it goes from 12 to 13 there.
TEST_F(Game, LevelAdvanceRule) {
    struct Case {
        const char* what;
        int current, last, count, levels;
        int nextCurrent, nextLast, nextCount;
    } cases[] = {
        {"first level", 1, 1, 1, 12, 2, 2, 2},
        {"replayed level moves on from the furthest", 2, 3, 4, 12, 4, 4, 5},
        {"last level wraps to 1", 12, 12, 12, 12, 1, 1, 13},
        {"replaying the last level's predecessor after reaching the end", 3, 12, 20, 12, 1, 1, 21},
        {"one level only", 1, 1, 1, 1, 1, 1, 2},
    };
    for (const Case& c : cases) {
        DataCreatePlayer r;
        r.currentLevel = c.current;
        r.lastLevel = c.last;
        r.countLevel = c.count;
        r.AdvanceLevel(c.levels);
        EXPECT_EQ(r.currentLevel, c.nextCurrent) << c.what;
        EXPECT_EQ(r.lastLevel, c.nextLast) << c.what;
        EXPECT_EQ(r.countLevel, c.nextCount) << c.what;
    }
}

TEST_F(Game, CompleteLevelSavesPostsAndResetsTheRetryCount) {
    GameManager& game = Loaded();
    int updates = 0;
    EventDispatcher::Instance().RegisterListener(EventID::UpdateLevel, [&](vel::Component* sender, const std::any&) {
        EXPECT_EQ(sender, &game);
        ++updates;
    });
    // A value other than 0, so that the reset by CompleteLevel can be seen.
    TrackingHelper::countRetry() = 3;
    // With the furthest level at 12 of 12, completing a level wraps to 1, which is the value
    // expected in the stored record below.
    game.dataCreatePlayer->lastLevel = 12;
    game.CompleteLevel(12);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(TrackingHelper::countRetry(), 0);
    EXPECT_EQ(Logged("Complete level"), 1u);
    // Reads the record back from the preferences, so the check covers the save and not just the
    // object in memory.
    auto stored = UtilityGame::ParseDataCreatePlayer(vel::ProtectedPrefs::GetString(UtilityGame::kRecordKey));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->currentLevel, 1);
    EXPECT_EQ(stored->countLevel, 2);
}

TEST_F(Game, CheckRateAtMultiplesOfFive) {
    GameManager& game = Loaded();
    for (int count : {1, 4, 5, 6, 10, 15, 16}) {
        game.dataCreatePlayer->countLevel = count;
        EXPECT_EQ(game.CheckRate(), count % 5 == 0) << count;
    }
    // 10 is a count that would ask for a rating, so the false result below comes from isRate
    // alone.
    game.dataCreatePlayer->countLevel = 10;
    game.dataCreatePlayer->isRate = true;
    EXPECT_FALSE(game.CheckRate());
}

TEST_F(Game, InitTwiceLeavesOnePollAndTwelveLanguages) {
    GameManager* game = GameManager::Instance();
    // Taken before the first Init, so the difference below is what two calls of Init add together:
    // one timer, not two.
    std::size_t before = engine().timers().count();
    game->Init();
    game->Init();
    engine().Tick();
    EXPECT_EQ(engine().timers().count(), before + 1);
    EXPECT_EQ(vel::Application::targetFrameRate(), 60);
    // Twelve entries after two calls also show that the second Init does not append the list
    // again.
    ASSERT_EQ(game->systemLanguages.size(), 12u);
    EXPECT_EQ(game->systemLanguages[0], Language("en", "English", SystemLanguage::English));
    EXPECT_EQ(game->systemLanguages[4], Language("zhcn", "简体中文", SystemLanguage::ChineseSimplified));
    EXPECT_EQ(game->systemLanguages[9], Language("sp", "Español", SystemLanguage::Spanish));
    EXPECT_EQ(game->systemLanguages[11], Language("th", "ไทย", SystemLanguage::Thai));
}

TEST_F(Game, ServiceComesFromItsTemplateAndSurvivesSceneLoads) {
    GameManager* game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameObject().name(), "(singleton) GameManager");
    engine().BeginNewScene("Other");
    // The same pointer after a scene change means that the object was kept and not made anew from
    // its template.
    EXPECT_EQ(GameManager::Instance(), game);
}

TEST_F(Game, SetCheatShowsTheLog) {
    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game->reporter);
    auto* viewer = game->reporter->GetComponent<vel::LogViewer>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(viewer->visible);
    game->SetCheat();
    EXPECT_TRUE(game->isTest);
    EXPECT_TRUE(viewer->visible);
}

TEST_F(Game, LoadSceneIgnoresUnknownValues) {
    std::string before = vel::SceneManager::GetActiveScene().name;
    // 7 is cast to the enum to get a value that LoadScene has no scene for.
    GameManager::Instance()->LoadScene(static_cast<TypeScene>(7));
    // Gives a scene change time to happen, had one been requested, before the name is compared.
    engine().RunFrames(3);
    EXPECT_EQ(vel::SceneManager::GetActiveScene().name, before);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(Game, PauseSavesAndQuitSavesThenReports) {
    BaseTracking& tracking = tracking_test::StartTracking();
    // Tracking has to be ready before the quit, since the test reads the level_end event sent
    // there.
    ASSERT_TRUE(tracking_test::WaitReady(engine(), tracking));
    GameManager& game = Loaded();
    // Changed in memory only; the pause has to write it.
    game.dataCreatePlayer->currentLevel = 3;
    engine().NotifyPause(true);
    auto stored = UtilityGame::ParseDataCreatePlayer(vel::ProtectedPrefs::GetString(UtilityGame::kRecordKey));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->currentLevel, 3);

    // Differs from the 3 saved by the pause, so a stored 4 can come only from the quit.
    game.dataCreatePlayer->currentLevel = 4;
    TrackingHelper::countRetry() = 2;
    // Saved before anything is reported: the report must never delay or risk the progress.
    int storedWhenReported = 0;
    // The observer reads the stored record at the moment level_end is reported. The result tells
    // the failures apart: 0 means that no report came, -1 that the record could not be read, and 3
    // that the report ran ahead of the save.
    vel::AnalyticsSdk::Current().SetEventObserver([&](std::string_view name) {
        if (name != "level_end") return;
        auto atReport = UtilityGame::ParseDataCreatePlayer(vel::ProtectedPrefs::GetString(UtilityGame::kRecordKey));
        storedWhenReported = atReport ? atReport->currentLevel : -1;
    });
    engine().NotifyQuit();
    EXPECT_EQ(storedWhenReported, 4);
    stored = UtilityGame::ParseDataCreatePlayer(vel::ProtectedPrefs::GetString(UtilityGame::kRecordKey));
    EXPECT_EQ(stored->currentLevel, 4);
    auto ends = tracking_test::Events("level_end");
    ASSERT_EQ(ends.size(), 1u);
    // Numbers are reported as text padded to two digits, so 4 becomes "04".
    EXPECT_EQ(tracking_test::Text(ends[0], "level_id"), "04");
    EXPECT_EQ(tracking_test::Text(ends[0], "level_retry"), "02");
    EXPECT_EQ(tracking_test::Text(ends[0], "result"), "quit");
}

TEST_F(Game, QuitDuringStartUpNeverOverwritesTheRecord) {
    DataCreatePlayer r;
    r.currentLevel = 8;
    // Puts a real record in storage without loading it into the manager, so a save of default
    // values would replace the 8.
    UtilityGame::SaveUserData(r);
    ASSERT_TRUE(vel::ProtectedPrefs::Save());
    GameManager::Instance();  // made, but nothing loaded yet
    engine().NotifyPause(true);
    engine().NotifyQuit();
    auto stored = UtilityGame::ParseDataCreatePlayer(vel::ProtectedPrefs::GetString(UtilityGame::kRecordKey));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->currentLevel, 8);
    // The pause and the quit both refuse to save, and each logs the error once.
    EXPECT_EQ(Errors("before the player record was loaded"), 2u);
}

}  // namespace
