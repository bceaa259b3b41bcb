/*
 * Runs the player's session: loads and saves the record, counts login days, sets the segment,
 * moves on after a won level, and requests ads and scenes. LoadPlayerCreated has to come first,
 * since CheckLoginDay and SetupSegment dereference dataCreatePlayer without a check. Both ways of
 * completing a level go through AdvanceRecord, which updates and saves the record before
 * announcing the change. The record is also saved on pause and on quit.
 */
#include "frame/GameManager.h"

#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"
#include "analytics/BaseTracking.h"
#include "analytics/TrackingHelper.h"
#include "analytics/VelmoraButtonName.h"
#include "analytics/VelmoraPopupName.h"
#include "frame/EventDispatcher.h"
#include "frame/LevelManager.h"
#include "frame/RandNumber.h"
#include "frame/Segment1001.h"
#include "frame/UtilityGame.h"
#include "platform/app/Application.h"
#include "platform/app/ProtectedPrefs.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/ui/LogViewer.h"
#include "resources/ResourcesUtil.h"
#include "screens/SaveFailedNotice.h"

VEL_REGISTER_COMPONENT(GameManager);

void GameManager::Init() {
    vel::Application::set_targetFrameRate(60);
    // An interval left by an earlier Init is disposed first, so a second call does not leave two
    // of them requesting ads.
    IRequestInterstitialAds.Dispose();
    IRequestInterstitialAds = vel::Observable::Interval(5.0, [this](std::int64_t) { RequestInterstitialAds(); });
    IRequestInterstitialAds.AddTo(*this);
    systemLanguages = {
        {"en", "English", SystemLanguage::English},
        {"fr", "Français", SystemLanguage::French},
        {"ja", "日本語", SystemLanguage::Japanese},
        {"ko", "한국어", SystemLanguage::Korean},
        {"zhcn", "简体中文", SystemLanguage::ChineseSimplified},
        {"zhtw", "繁體中文", SystemLanguage::ChineseTraditional},
        {"ru", "Русский", SystemLanguage::Russian},
        {"pt", "Português", SystemLanguage::Portuguese},
        {"id", "Indonesia", SystemLanguage::Indonesian},
        {"sp", "Español", SystemLanguage::Spanish},
        {"vi", "Tiếng Việt", SystemLanguage::Vietnamese},
        {"th", "ไทย", SystemLanguage::Thai},
    };
}

void GameManager::RequestInterstitialAds() {
    AdvertisementManager* network = AdvertisementManager::Instance();
    // The interval calls this again and again; an interstitial that is already loaded makes the
    // call do nothing.
    if (!network || network->IsLoadedInterstitial()) return;
    if (AdsManager* ads = AdsManager::Instance()) ads->RequestInterstitial();
}

void GameManager::LoadPlayerCreated() {
    // The record must exist before the steps below. SetupSegment comes last, and its save also
    // stores a date that CheckLoginDay corrected without saving.
    dataCreatePlayer = std::make_shared<DataCreatePlayer>(UtilityGame::LoadDataCreatePlayer());
    CheckLoginDay();
    if (ResourcesUtil* wallet = ResourcesUtil::Instance()) wallet->InitResources();
    SetupSegment();
}

void GameManager::SaveDataCreatePlayer() {
    if (!dataCreatePlayer) {
        // Saving an empty record here would overwrite the stored one.
        vel::Log::Error("GameManager: save asked before the player record was loaded; nothing written");
        return;
    }
    // The || stops at the first failure, so ProtectedPrefs::Save runs only after SaveUserData has
    // succeeded; a failure of either raises the notice.
    if (!UtilityGame::SaveUserData(*dataCreatePlayer) || !vel::ProtectedPrefs::Save()) {
        vel::Log::Error("GameManager: the player record could not be saved");
        SaveFailedNotice::Notify();
    }
}

void GameManager::NewDay() {}

void GameManager::CheckLoginDay() {
    DataCreatePlayer& record = *dataCreatePlayer;
    DateTime today = DateTime::Today();
    DateTime counted = record.dailyTime.Date();
    // Calendar dates on the local clock, so a short day (summer time) still counts.
    if (counted == today) return;
    // Left in the future, dailyTime would hold up the count until the clock caught up with it.
    if (counted > today) {
        // The clock was once set ahead: today becomes the counted day, without a count.
        record.dailyTime = today;
        return;
    }
    // A gap counts once: last counted on 5 March and started again on 8 March adds 1, not 3.
    record.set_LoginDay(record.loginDay + 1);
    record.dailyTime = today;
    SaveDataCreatePlayer();
}

void GameManager::SetupSegment() {
    DataCreatePlayer& record = *dataCreatePlayer;
    // -1 means that nothing has been drawn yet. The drawn number is saved below, so later starts
    // keep it.
    if (record.testSegment == -1) record.testSegment = RandNumber::Random(1001, 1010);
    segment = GetInstanceSegment(record.testSegment);
    SaveDataCreatePlayer();
}

std::unique_ptr<ISegment> GameManager::GetInstanceSegment(std::int32_t /*id*/) {
    // Every drawn segment plays the same configuration; the id is stored and reported only.
    return std::make_unique<Segment1001>();
}

bool GameManager::AdvanceRecord(std::int32_t levelCount) {
    vel::Log::Info("Complete level");
    if (!dataCreatePlayer) {
        vel::Log::Error("GameManager: CompleteLevel before the player record was loaded");
        return false;
    }
    // Advance, save, then post, so that listeners of UpdateLevel find the new level in the record.
    // A failed save is not passed on: the result is still true.
    dataCreatePlayer->AdvanceLevel(levelCount);
    SaveDataCreatePlayer();
    EventDispatcherExtension::PostEvent(this, EventID::UpdateLevel);
    return true;
}

void GameManager::RequestLevelCompleteInterstitial() {
    // Not waited for: the next level loads whether or not an ad shows.
    if (AdsManager* ads = AdsManager::Instance())
        ads->ShowInterstitialAds(VelmoraPopupName::GAME_PLAY, VelmoraButtonName::GAMEPLAY_COMPLETE_BUTTON);
}

void GameManager::CompleteLevel() {
    LevelManager* levels = LevelManager::IsNull() ? nullptr : &LevelManager::Instance();
    if (!levels || levels->LevelCount() == 0) {
        // An idle play scene (no table) must not wrap the player to level 1 and save it.
        vel::Log::Error("GameManager: CompleteLevel with no levels in the play scene; the record is left as it is");
        return;
    }
    if (!AdvanceRecord(levels->LevelCount())) return;
    levels->SetDefaultPositionHand();
    RequestLevelCompleteInterstitial();
    // AdvanceRecord has already moved currentLevel, so this loads the next level, or level 1 after
    // the last.
    levels->LoadLevel(dataCreatePlayer->currentLevel);  // reports level_start with the retry count of the won level
    TrackingHelper::countRetry() = 0;
}

// For callers that supply the level count themselves; no level is loaded here. The count must be
// the real one, as AdvanceLevel answers 0 by going back to level 1, and the record is then saved.
void GameManager::CompleteLevel(std::int32_t levelCount) {
    if (!AdvanceRecord(levelCount)) return;
    RequestLevelCompleteInterstitial();
    TrackingHelper::countRetry() = 0;
}

bool GameManager::CheckRate() const {
    // countLevel starts at 1, so this first holds after four completed levels (5), then at 10, 15
    // and so on until isRate is set.
    return dataCreatePlayer && !dataCreatePlayer->isRate && dataCreatePlayer->countLevel % 5 == 0;
}

void GameManager::SetCheat() {
    isTest = true;
    if (vel::GameObject* log = reporter.get()) {
        log->SetActive(true);
        if (auto* viewer = log->GetComponent<vel::LogViewer>()) viewer->Show();
    }
}

void GameManager::LoadScene(TypeScene typeScene) {
    const char* name = nullptr;
    if (typeScene == TypeScene::Gameplay) name = SCENE_BATTLE;
    if (typeScene == TypeScene::MainMenu) name = SCENE_MAIN_MENU;
    if (!name) return;
    StartCoroutine(LoadYourAsyncScene(name));
}

// sceneName is taken by value because the coroutine can go on after LoadScene returns; a reference
// to the temporary string would dangle.
vel::Routine GameManager::LoadYourAsyncScene(std::string sceneName) {
    std::shared_ptr<vel::AsyncOperation> load = vel::SceneManager::LoadSceneAsync(sceneName);
    if (!load) co_return;
    while (!load->isDone()) co_await vel::NextFrame();
}

bool GameManager::IsEditor() { return vel::Application::isEditor(); }

void GameManager::OnApplicationPause(bool paused) {
    // A mobile system may end a paused app without a quit callback, so this can be the last chance
    // to save.
    if (paused) SaveDataCreatePlayer();
}

void GameManager::OnApplicationQuit() {
    // Saved first: the report must not delay or risk the player's progress.
    SaveDataCreatePlayer();
    // SaveDataCreatePlayer copes with a null record itself, but the report below reads from it.
    if (!dataCreatePlayer) return;
    if (BaseTracking* tracking = BaseTracking::Instance(); tracking && tracking->firebase())
        tracking->firebase()->EventLevelEnd(dataCreatePlayer->currentLevel, TrackingHelper::countRetry(), "quit");
}
