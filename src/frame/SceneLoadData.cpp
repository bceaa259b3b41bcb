#include "frame/SceneLoadData.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"
#include "analytics/BaseTracking.h"
#include "analytics/FirebaseTrackingBase.h"
#include "frame/GameManager.h"
#include "frame/UtilityGame.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/app/Settings.h"
#include "platform/app/WallClock.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "screens/DeviceLanguage.h"
#include "screens/Locale.h"
#include "screens/Localization.h"
#include "screens/StartupLanguage.h"

VEL_REGISTER_COMPONENT(SceneLoadData);

namespace {

/// Per run: `--lang` decides the first start-up only, so that a language the player picks
/// later in the run is the one the reload shows.
struct LanguageOverrideState {
    bool used = false;
};

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

double Seconds(TimeSpan span) { return static_cast<double>(span.count()) / DateTime::TicksPerSecond; }

}  // namespace

std::optional<SystemLanguage> SceneLoadData::LanguageFromOverride(std::string_view text) {
    if (auto named = ParseSystemLanguage(text)) return named;
    const std::string folder = Lower(text);
    for (SystemLanguage language : kTextLanguages)
        if (Korvel::Localization::Locale::GetCultureInfoByLanguage(language).folder() == folder) return language;
    if (SystemLanguage tagged = SystemLanguageFromLocale(text); tagged != SystemLanguage::Unknown) return tagged;
    return std::nullopt;
}

void SceneLoadData::Awake() {
    SetupLanguage();
    StartCoroutine(LoadResource());
}

void SceneLoadData::SetupLanguage() {
    std::string setting = vel::PlayerPrefs::GetString("LanguageSetting");
    GameManager* game = GameManager::Instance();
    auto& localization = Korvel::Localization::Localization::Current();
    if (game) game->localization = &localization;

    auto& runOverride = engine().Static<LanguageOverrideState>();
    const std::string asked = vel::Settings::Current().GetString("languageOverride");
    if (!asked.empty() && !runOverride.used) {
        runOverride.used = true;
        if (auto language = LanguageFromOverride(asked)) {
            // Comes before the stored choice, for this run only: nothing is stored.
            setting = std::string(SystemLanguageName(*language));
        } else {
            vel::Log::Warningf("--lang \"{}\" names no language; the stored or device language is used", asked);
        }
    }
    ApplyStartupLanguage(localization, setting, DeviceLanguageFromEnvironment());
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
