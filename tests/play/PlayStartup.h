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
#include "analytics/TrackingHelper.h"
#include "analytics/BaseTracking.h"
#include "frame/EventDispatcher.h"
#include "frame/GameManager.h"
#include "frame/LevelManager.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/app/Settings.h"
#include "platform/assets/SceneManager.h"
#include "screens/SoundManager.h"
#include "support/EngineFixture.h"

namespace play_test {

inline std::filesystem::path FixtureRoot() { return std::filesystem::path(VELMORA_TEST_FIXTURES) / "levelflow"; }

/// What the loading scene does before it opens the play scene, in its order, then the wait for
/// the analytics check, which answers on another thread.
inline void StartServices(vel::Engine& engine) {
    GameManager::Instance()->Init();
    BaseTracking::Instance()->Init();
    GameManager::Instance()->LoadPlayerCreated();
    AdvertisementManager::Instance()->Init();
    AdvertisementManager::Instance()->LoadAds();
    AdsManager::Instance()->Init();
    BaseTracking& tracking = *BaseTracking::Instance();
    vel::test::RunUntilReal(engine, [&] { return tracking.IsReady(); }, 5);
    ASSERT_TRUE(tracking.IsReady());
}

class PlayTest : public vel::test::EngineTest {
protected:
    PlayTest() {
        engine().AddAssetRoot(FixtureRoot());
        vel::Settings::Current().Set("analyticsDependencyDelaySeconds", 0.0);
        vel::Settings::Current().Set("analyticsDependencyStatus", "Available");
    }

    void StartUp() { StartServices(engine()); }
    /// Loads "ModePlay" and runs until the level manager has started and its reports are sent
    /// (user properties go out one frame after they are set).
    void OpenPlay() {
        ASSERT_TRUE(vel::SceneManager::LoadScene("ModePlay"));
        engine().RunFrames(3);
    }
    void StartAndPlay() {
        StartUp();
        OpenPlay();
    }

    DataCreatePlayer& record() { return *GameManager::Instance()->dataCreatePlayer; }
    LevelManager& levels() { return LevelManager::Instance(); }

    /// A sound effect with this clip name is sounding now.
    static bool Sounding(std::string_view clipName) {
        for (const auto& [id, audio] : Korvel::Sound::SoundManager::soundsAudio())
            if (audio->Clip && audio->Clip->name() == clipName && audio->AudioSource() && audio->AudioSource()->isPlaying())
                return true;
        return false;
    }
    /// Counts the ShowEndGame posts of this scene by payload.
    struct EndGameCounter {
        int wins = 0, losses = 0;
    };
    void CountEndGame(EndGameCounter& counter) {
        EventDispatcher::Instance().RegisterListener(EventID::ShowEndGame, [&counter](vel::Component*, const std::any& p) {
            (std::any_cast<bool>(p) ? counter.wins : counter.losses)++;
        });
    }

    static std::vector<vel::AnalyticsEventRow> Events(std::string_view name = {}) {
        vel::AnalyticsSdk& sdk = vel::AnalyticsSdk::Current();
        return vel::AnalyticsLog(sdk.FilePath()).Events(sdk.SessionId(), name);
    }
    static std::vector<vel::AnalyticsPropertyRow> Properties(std::string_view name = {}) {
        vel::AnalyticsSdk& sdk = vel::AnalyticsSdk::Current();
        return vel::AnalyticsLog(sdk.FilePath()).UserProperties(sdk.SessionId(), name);
    }
    /// The last value sent for a user property, or "<none>".
    static std::string LastProperty(std::string_view name) {
        auto rows = Properties(name);
        return rows.empty() ? "<none>" : rows.back().value;
    }
    static std::string Text(const vel::AnalyticsEventRow& row, std::string_view parameter) {
        const vel::AnalyticsValue* v = row.Parameter(parameter);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "<missing>";
    }
    /// The level events of this session in the order they reached the sink (ad and start-up
    /// events left out).
    static std::vector<std::string> LevelEventNames() {
        std::vector<std::string> names;
        for (const auto& e : Events())
            if (e.name.rfind("level_", 0) == 0) names.push_back(e.name);
        return names;
    }
};

}  // namespace play_test
