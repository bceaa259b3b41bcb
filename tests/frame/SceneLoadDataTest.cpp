// The start-up controller on a set clock: the daily reset's table, its midnight timer, and the
// record it stamps and saves. The play scene here is an empty fixture, so only start-up runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "frame/GameManager.h"
#include "frame/SceneLoadData.h"
#include "frame/UtilityGame.h"
#include "platform/app/ProtectedPrefs.h"
#include "platform/app/Settings.h"
#include "platform/app/WallClock.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

fs::path FreshDir() {
    fs::path dir = fs::temp_directory_path() / ("velmora-startup-" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

DateTime Utc(int y, int mo, int d, int h, int mi, int s) { return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Utc); }

/// One engine over a data folder, with the start-up scene's controller kept across the load of
/// the (empty) play scene so that its daily timer can be watched. The clock steps whole seconds.
class StartupWorld {
public:
    explicit StartupWorld(const fs::path& dir) : engine_(Options(dir)) {
        engine_.AddAssetRoot(fs::path(VELMORA_TEST_FIXTURES) / "startup");
        engine_.time().maximumDeltaTime = 1e7f;
        vel::Settings::Current().Set("analyticsDependencyDelaySeconds", 0.0);
    }
    vel::Engine& engine() { return engine_; }

    /// The network clock and the device clock read `now` on the first frame, when the daily check runs.
    void SetNow(const DateTime& now) {
        vel::WallClock::Set(now.AddSeconds(-1).ToTimePoint());
        UtilityGame::set_CurrentTimeServerTimeZoneZero(now.AddSeconds(-1));
        UtilityGame::timeGetServerTimeSinceLevelLoad() = 0;
    }
    static void Store(const DataCreatePlayer& record) {
        DataCreatePlayer copy = record;
        UtilityGame::SaveUserData(copy);
        ASSERT_TRUE(vel::ProtectedPrefs::Save());
    }
    SceneLoadData& StartUp() {
        vel::GameObject& home = engine_.CreateObject("Home");
        engine_.DontDestroyOnLoad(home);
        SceneLoadData& controller = home.AddComponent<SceneLoadData>();
        engine_.RunFrames(1);
        return controller;
    }
    /// Lets `seconds` (whole, at least 1) of real time pass, in two frames: the manual clock
    /// applies a new step from the frame after the one that reads it.
    void Pass(double seconds) {
        if (seconds <= 0) return;
        engine_.SetManualStep(seconds - 1);
        engine_.RunFrames(1);
        engine_.SetManualStep(1);
        engine_.RunFrames(1);
    }
    DataCreatePlayer& record() { return *GameManager::Instance()->dataCreatePlayer; }

private:
    static vel::EngineOptions Options(const fs::path& dir) {
        vel::EngineOptions o;
        o.dataDir = dir;
        o.manualStep = 1.0;
        return o;
    }
    vel::Engine engine_;
};

std::string Text(const TimeInGame& t) { return t.IsUnset() ? "unset" : t.DateTime().ToString(); }

TEST(CheckNewDay, CountsUtcDaysOnTheNetworkClockAndRearmsAtMidnight) {
    struct Case {
        const char* what;
        DateTime now;
        std::optional<TimeInGame> stored;  // the stored record's lastTimeLogin, or no record at all
        bool newDay;
        const char* lastAfter;
        double secondsToMidnight;
    };
    TimeInGame damaged;
    damaged.Year = 2026;
    damaged.Month = 13;
    const Case cases[] = {
        {"a first start", Utc(2026, 12, 26, 10, 0, 0), std::nullopt, false, "2026-12-26 10:00:00", 14 * 3600},
        {"Year 9999 is unset", Utc(2026, 12, 26, 10, 0, 0), TimeInGame(), false, "2026-12-26 10:00:00", 14 * 3600},
        {"the same UTC day", Utc(2026, 12, 26, 10, 0, 0), TimeInGame(Utc(2026, 12, 26, 1, 0, 0)), false,
         "2026-12-26 01:00:00", 14 * 3600},
        {"a later day", Utc(2026, 12, 26, 10, 0, 0), TimeInGame(Utc(2026, 12, 20, 23, 59, 59)), true,
         "2026-12-26 10:00:00", 14 * 3600},
        {"exactly midnight counts", Utc(2026, 12, 26, 0, 0, 0), TimeInGame(Utc(2026, 12, 25, 18, 0, 0)), true,
         "2026-12-26 00:00:00", 24 * 3600},
        {"a second before midnight", Utc(2026, 12, 25, 23, 59, 59), TimeInGame(Utc(2026, 12, 25, 8, 0, 0)), false,
         "2026-12-25 08:00:00", 1},
        {"a damaged time starts again", Utc(2026, 12, 26, 10, 0, 0), damaged, false, "2026-12-26 10:00:00", 14 * 3600},
        {"a clock set back waits for its own day", Utc(2026, 12, 26, 10, 0, 0), TimeInGame(Utc(2026, 12, 27, 9, 0, 0)),
         false, "2026-12-27 09:00:00", 38 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string midnight = c.now.AddSeconds(c.secondsToMidnight).ToString();
        vel::ScopedLogCapture log;
        fs::path dir = FreshDir();
        {
            StartupWorld world(dir);
            world.SetNow(c.now);
            if (c.stored) {
                DataCreatePlayer stored;
                stored.createdTimestamp = 1700000000;
                stored.testSegment = 1004;
                stored.lastTimeLogin = *c.stored;
                StartupWorld::Store(stored);
            }
            world.StartUp();
            EXPECT_EQ(log.Count("a new day"), c.newDay ? 1u : 0u);
            EXPECT_EQ(Text(world.record().lastTimeLogin), c.lastAfter);
            EXPECT_EQ(log.Count(vel::LogLevel::Warning, "lastTimeLogin"), c.stored == damaged ? 1u : 0u);
            if (!c.stored) {
                EXPECT_EQ(world.record().createdTimestamp, c.now.ToUnixSeconds());
            }
            // The stored record already holds what start-up decided.
            EXPECT_EQ(Text(UtilityGame::LoadDataCreatePlayer().lastTimeLogin), c.lastAfter);

            world.Pass(c.secondsToMidnight - 1);
            EXPECT_EQ(log.Count("a new day"), c.newDay ? 1u : 0u) << "the timer fired early";
            world.Pass(1);
            EXPECT_EQ(log.Count("a new day"), c.newDay ? 2u : 1u) << "no check at midnight";
            EXPECT_EQ(Text(world.record().lastTimeLogin), midnight);
            world.Pass(3600);
            EXPECT_EQ(log.Count("a new day"), c.newDay ? 2u : 1u) << "checked again before the next midnight";
            EXPECT_EQ(log.Count(vel::LogLevel::Error), 0u);
        }
        {
            // What reached the disk: the midnight reset was saved.
            vel::Engine reopened([&] { vel::EngineOptions o; o.dataDir = dir; return o; }());
            DataCreatePlayer onDisk = UtilityGame::LoadDataCreatePlayer();
            EXPECT_EQ(Text(onDisk.lastTimeLogin), midnight);
        }
        fs::remove_all(dir);
    }
}

}  // namespace
