#include "frame/SceneLoadData.h"

#include <string>

#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"
#include "analytics/BaseTracking.h"
#include "analytics/FirebaseTrackingBase.h"
#include "frame/GameManager.h"
#include "frame/UtilityGame.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/app/WallClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "screens/BackgroundMusic.h"
#include "screens/DisplayOptions.h"
#include "screens/DeviceLanguage.h"
#include "screens/Localization.h"
#include "screens/StartupLanguage.h"

VEL_REGISTER_COMPONENT(SceneLoadData);

namespace {

/// Per run: `--lang` decides the first start-up only, so that a language the player picks
/// later in the run is the one the reload shows.
struct FirstStartOfRun {
    bool done = false;
};

double Seconds(TimeSpan span) { return static_cast<double>(span.count()) / DateTime::TicksPerSecond; }

}  // namespace

void SceneLoadData::Awake() {
    SetupLanguage();
    StartCoroutine(LoadResource());
}

void SceneLoadData::SetupLanguage() {
    const std::string setting = vel::PlayerPrefs::GetString("LanguageSetting");
    GameManager* game = GameManager::Instance();
    auto& localization = Korvel::Localization::Localization::Current();
    if (game) game->localization = &localization;
    auto& firstStart = engine().Static<FirstStartOfRun>();
    if (!firstStart.done) {
        firstStart.done = true;
        ApplyStartupLanguage(localization, setting);  // --lang first, then the stored choice, then the device
        return;
    }
    // A later start-up follows a language the player picked in this run.
    localization.set_localCultureInfo(StartupCulture({}, setting, DeviceLanguage()));
}

vel::Routine SceneLoadData::LoadResource() {
    GameManager* game = GameManager::Instance();
    if (!game) {
        vel::Log::Error("SceneLoadData: no game manager (Managers/GameManager is missing); the game cannot start");
        co_return;
    }
    game->Init();
    BaseTracking* tracking = BaseTracking::Instance();
    if (tracking) tracking->Init();
    // A second start-up in the run (a language change) reloads the record: keep what changed since its last save.
    if (game->dataCreatePlayer) game->SaveDataCreatePlayer();
    game->LoadPlayerCreated();
    if (AdvertisementManager* network = AdvertisementManager::Instance()) {
        network->Init();
        network->LoadAds();
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->Init();
    Korvel::Sound::BackgroundMusic::Play();
    DisplayOptions::Apply();

    co_await vel::NextFrame();

    DataCreatePlayer& record = *game->dataCreatePlayer;
    bool changed = false;
    if (record.createdTimestamp <= 0) {
        record.set_CreatedTimestamp(vel::WallClock::UnixSeconds());
        if (tracking && tracking->firebase()) tracking->firebase()->SetProperty_TestSegment(record.testSegment);
        changed = true;
    }
    changed = CheckNewDay() || changed;
    // Saved at once: a crash before the next save would stamp the player again later.
    if (changed) game->SaveDataCreatePlayer();
    game->LoadScene(TypeScene::Gameplay);
}

bool SceneLoadData::CheckNewDay() {
    GameManager* game = GameManager::Instance();
    if (!game || !game->dataCreatePlayer) return false;
    DataCreatePlayer& record = *game->dataCreatePlayer;
    const DateTime now = UtilityGame::CurrentTimeServerNowTimeZoneZero();
    bool firstLogin = false;
    const TimeInGame& last = record.lastTimeLogin;
    if (last.IsUnset()) {
        firstLogin = true;
    } else if (!DateTime::TryMake(last.Year, last.Month, last.Day, last.Hours, last.Minutes, last.Second)) {
        vel::Log::Warningf("player record: lastTimeLogin {}-{}-{} {}:{}:{} is not a date; it starts again from now",
                           last.Year, last.Month, last.Day, last.Hours, last.Minutes, last.Second);
        firstLogin = true;
    }
    if (firstLogin) record.lastTimeLogin = TimeInGame(now);

    const DateTime next = record.lastTimeLogin.DateTime().Date().AddDays(1);
    TimeSpan remaining = next - now;
    // Exactly midnight belongs to the new day: otherwise a zero timer would fire and check again without end.
    if (remaining <= TimeSpan::zero()) {
        vel::Log::Infof("SceneLoadData: a new day (last login {} UTC)", record.lastTimeLogin.DateTime().ToString());
        game->NewDay();
        record.lastTimeLogin = TimeInGame(now);
        remaining = now.Date().AddDays(1) - now;
        game->SaveDataCreatePlayer();
        firstLogin = false;
    }
    newDayCheck.Dispose();
    newDayCheck = vel::Observable::Timer(Seconds(remaining), [this] {
        if (CheckNewDay()) {
            if (GameManager* g = GameManager::Instance()) g->SaveDataCreatePlayer();
        }
    });
    newDayCheck.AddTo(*this);
    return firstLogin;
}
