// The game started the way a player starts it: "Home" (title card, services, record, daily
// check), then "ModePlay" at the player's level, with and without a network clock, and again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analytics/BasePropertyNames.h"
#include "frame/TimeManager.h"
#include "frame/UtilityGame.h"
#include "platform/app/Application.h"
#include "platform/app/ProtectedPrefs.h"
#include "platform/app/WallClock.h"
#include "platform/prefs/ProtectedPrefStore.h"
#include "play/PlayStartup.h"
#include "resources/ResourcesUtil.h"
#include "screens/Localization.h"
#include "support/LoopbackServer.h"

namespace play_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::int64_t kStartSecond = 1798286400;  // 2026-12-26 12:00:00 UTC

fs::path FreshDir() {
    fs::path dir = fs::temp_directory_path() / ("velmora-startup-play-" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

/// One run of the game over a data folder, with the levelflow table (level 1 is the test level).
class GameRun {
public:
    explicit GameRun(const fs::path& dir) : engine_([&] {
          vel::EngineOptions o;
          o.dataDir = dir;
          return o;
      }()) {
        engine_.AddAssetRoot(FixtureRoot());
        vel::Settings::Current().Set("analyticsDependencyDelaySeconds", 0.0);
        vel::Settings::Current().Set("httpTimeoutSeconds", 1.0);
    }
    vel::Engine& engine() { return engine_; }

    /// Opens "Home" as the executable does and runs until the play scene has started its level.
    void Start() {
        ASSERT_TRUE(vel::SceneManager::LoadScene("Home"));
        engine_.RunFrames(1);
        // The analytics check answers on a worker thread; the second frame's properties are
        // reported only once it has (the creation-time ones are lost otherwise, as designed).
        std::this_thread::sleep_for(50ms);
        for (int i = 0; i < 30 && !(opened_ = PlayOpen()); ++i) engine_.RunFrames(1);
        ASSERT_TRUE(opened_) << "the play scene never started a level";
        engine_.RunFrames(3);
    }
    bool PlayOpen() {
        return vel::SceneManager::GetActiveScene().name == "ModePlay" && !LevelManager::IsNull() &&
               LevelManager::Instance().currentLevel;
    }
    DataCreatePlayer& record() { return *GameManager::Instance()->dataCreatePlayer; }
    /// The record as the disk holds it now, read through a store of its own.
    DataCreatePlayer OnDisk() {
        vel::ProtectedPrefStore disk(engine_.dataDir());
        return UtilityGame::ParseDataCreatePlayer(disk.GetString(UtilityGame::kRecordKey)).value_or(DataCreatePlayer{});
    }
    /// Root objects of the persistent services, in the order they came into being.
    std::vector<std::string> Services() const {
        std::vector<std::string> names;
        for (vel::GameObject* root : engine_.roots())
            if (root->name().rfind("(singleton) ", 0) == 0) names.push_back(root->name().substr(12));
        return names;
    }

private:
    vel::Engine engine_;
    bool opened_ = false;
};

std::vector<std::string> PropertyValues(const std::string& name) {
    vel::AnalyticsSdk& sdk = vel::AnalyticsSdk::Current();
    std::vector<std::string> values;
    for (const auto& row : vel::AnalyticsLog(sdk.FilePath()).UserProperties(sdk.SessionId(), name)) values.push_back(row.value);
    return values;
}

/// The level_id of every level_start of this session.
std::vector<std::string> LevelStarts() {
    vel::AnalyticsSdk& sdk = vel::AnalyticsSdk::Current();
    std::vector<std::string> ids;
    for (const auto& row : vel::AnalyticsLog(sdk.FilePath()).Events(sdk.SessionId(), "level_start")) {
        const vel::AnalyticsValue* v = row.Parameter("level_id");
        ids.push_back(v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<missing>");
    }
    return ids;
}

TEST(StartupScene, AFirstStartBringsTheServicesUpInOrderAndOpensLevelOneWithOrWithoutTheNetwork) {
    for (bool network : {true, false}) {
        SCOPED_TRACE(network ? "with a network clock" : "with the endpoints on a closed port");
        vel::ScopedLogCapture log;
        fs::path dir = FreshDir();
        {
            vel::test::LoopbackServer clock(vel::test::Reply("200 OK", "Sat, 26 Dec 2026 12:00:05 GMT"));
            GameRun run(dir);
            const std::string closed = vel::test::LoopbackServer::ClosedUrl();
            vel::Settings::Current().Set("timeEndpoints", nlohmann::json::array({network ? clock.Url() : closed, closed}));
            vel::WallClock::Set(std::chrono::system_clock::time_point(std::chrono::seconds(kStartSecond)));
            run.Start();

            EXPECT_EQ(run.Services(),
                      (std::vector<std::string>{"GameManager", "BaseTracking", "ResourcesUtil", "AdvertisementManager",
                                                "AdsManager"}));
            EXPECT_EQ(vel::Application::targetFrameRate(), 60);
            EXPECT_EQ(GameManager::Instance()->localization, &Korvel::Localization::Localization::Current());
            EXPECT_EQ(run.record().createdTimestamp, kStartSecond);
            EXPECT_EQ(run.OnDisk().createdTimestamp, kStartSecond);
            EXPECT_FALSE(run.OnDisk().lastTimeLogin.IsUnset());
            EXPECT_EQ(PropertyValues(BasePropertyNames::TEST_SEGMENT),
                      std::vector<std::string>({std::to_string(run.record().testSegment)}));
            EXPECT_EQ(PropertyValues(BasePropertyNames::CREATED_TIMESTAMP),
                      std::vector<std::string>({std::to_string(kStartSecond)}));

            EXPECT_EQ(LevelStarts(), std::vector<std::string>({"01"}));
            EXPECT_EQ(run.record().currentLevel, 1);

            TimeManager& clockService = TimeManager::Instance();
            vel::test::RunUntilReal(run.engine(), [&] { return clockService.check || !network; }, 5);
            run.engine().RunFrames(60);
            EXPECT_EQ(clockService.check, network);
            EXPECT_EQ(log.Count("Current time 2026-12-26 12:00:05"), network ? 1u : 0u);
            EXPECT_EQ(clock.requests(), network ? 1 : 0);
            EXPECT_EQ(log.Count(vel::LogLevel::Error), 0u);
        }
        fs::remove_all(dir);
    }
}

TEST(StartupScene, ASecondStartKeepsTheCreationTimeTheCoinsAndTheLevel) {
    vel::ScopedLogCapture log;
    fs::path dir = FreshDir();
    std::int64_t coins = 0;
    {
        GameRun first(dir);
        vel::WallClock::Set(std::chrono::system_clock::time_point(std::chrono::seconds(kStartSecond)));
        first.Start();
        ResourcesUtil::Instance()->AddResource(TypeResources::Resources, static_cast<std::int32_t>(TypeResourcesValue::Gold),
                                               150, "test", false, true);
        coins = ResourcesUtil::Instance()->GetResourceGold();
        GameManager::Instance()->CompleteLevel();
        ASSERT_EQ(first.record().currentLevel, 2);
        first.engine().RunFrames(3);
    }
    {
        GameRun second(dir);
        vel::WallClock::Set(std::chrono::system_clock::time_point(std::chrono::seconds(kStartSecond + 3 * 86400)));
        second.Start();
        EXPECT_EQ(second.record().createdTimestamp, kStartSecond);
        EXPECT_EQ(ResourcesUtil::Instance()->GetResourceGold(), coins);
        EXPECT_EQ(second.record().currentLevel, 2);
        EXPECT_EQ(LevelStarts(), std::vector<std::string>({"02"}));
        // Stamped once per player: the second start reports neither the creation time nor the segment.
        EXPECT_TRUE(PropertyValues(BasePropertyNames::TEST_SEGMENT).empty());
        EXPECT_TRUE(PropertyValues(BasePropertyNames::CREATED_TIMESTAMP).empty());
        EXPECT_EQ(log.Count("a new day"), 1u);
    }
    EXPECT_EQ(log.Count(vel::LogLevel::Error), 0u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace play_test
