#pragma once
// The play scene as the game reaches it: the start-up calls of the loading scene (game manager,
// tracking, player record, ad services), then "ModePlay", over the levelflow fixture root whose
// level table plays the test level.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"
#include "analytics/BaseTracking.h"
#include "frame/GameManager.h"
#include "frame/LevelManager.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/app/Settings.h"
#include "platform/assets/SceneManager.h"
#include "support/EngineFixture.h"

namespace play_test {

inline std::filesystem::path FixtureRoot() { return std::filesystem::path(VELMORA_TEST_FIXTURES) / "levelflow"; }

class PlayTest : public vel::test::EngineTest {
protected:
    PlayTest() {
        engine().AddAssetRoot(FixtureRoot());
        vel::Settings::Current().Set("analyticsDependencyDelaySeconds", 0.0);
        vel::Settings::Current().Set("analyticsDependencyStatus", "Available");
    }

    /// What the loading scene does before it opens the play scene, in its order.
    void StartUp() {
        GameManager::Instance()->Init();
        BaseTracking::Instance()->Init();
        GameManager::Instance()->LoadPlayerCreated();
        AdvertisementManager::Instance()->Init();
        AdvertisementManager::Instance()->LoadAds();
        AdsManager::Instance()->Init();
        WaitTrackingReady();
    }
    /// Loads "ModePlay" and runs until the level manager has started.
    void OpenPlay() {
        ASSERT_TRUE(vel::SceneManager::LoadScene("ModePlay"));
        engine().RunFrames(2);
    }
    void StartAndPlay() {
        StartUp();
        OpenPlay();
    }

    DataCreatePlayer& record() { return *GameManager::Instance()->dataCreatePlayer; }
    LevelManager& levels() { return LevelManager::Instance(); }

    void WaitTrackingReady() {
        BaseTracking& tracking = *BaseTracking::Instance();
        vel::test::RunUntilReal(engine(), [&] { return tracking.IsReady(); }, 5);
        ASSERT_TRUE(tracking.IsReady());
    }

    static std::vector<vel::AnalyticsEventRow> Events(std::string_view name = {}) {
        vel::AnalyticsSdk& sdk = vel::AnalyticsSdk::Current();
        return vel::AnalyticsLog(sdk.FilePath()).Events(sdk.SessionId(), name);
    }
    static std::vector<vel::AnalyticsPropertyRow> Properties(std::string_view name = {}) {
        vel::AnalyticsSdk& sdk = vel::AnalyticsSdk::Current();
        return vel::AnalyticsLog(sdk.FilePath()).UserProperties(sdk.SessionId(), name);
    }
    static std::string Text(const vel::AnalyticsEventRow& row, std::string_view parameter) {
        const vel::AnalyticsValue* v = row.Parameter(parameter);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<missing>";
    }
    /// Event names of this session from the first "level_start" on (start-up events left out).
    static std::vector<std::string> LevelEventNames() {
        std::vector<std::string> names;
        for (const auto& e : Events())
            if (!names.empty() || e.name == "level_start") names.push_back(e.name);
        return names;
    }
};

}  // namespace play_test
