/*
 * Forwards ad events to the tracking reporter and keeps ad counts and the rating flag in the
 * player record. Both targets are looked up afresh on each call and may not exist yet, so a call
 * that comes too early is logged and dropped rather than queued. Reads then fall back to 0 or
 * false.
 */
#include "ads/GameAdsAnalytics.h"

#include "analytics/AdsType.h"
#include "analytics/BaseTracking.h"
#include "frame/DataCreatePlayer.h"
#include "frame/GameManager.h"
#include "platform/core/Log.h"
#include "resources/EnumText.h"

FirebaseTrackingBase* GameAdsAnalytics::Reporter(const std::string& what) {
    BaseTracking* tracking = BaseTracking::Instance();
    // Null in two cases: no tracking service at all, or one that has not created its reporter yet.
    FirebaseTrackingBase* reporter = tracking ? tracking->firebase() : nullptr;
    if (!reporter) vel::Log::Warningf("ads: \"{}\" not reported: the tracking service has not started", what);
    return reporter;
}

DataCreatePlayer* GameAdsAnalytics::Record(const char* what) {
    GameManager* game = GameManager::Instance();
    // Borrowed from the game manager, which keeps ownership; callers use it at once and do not
    // store it.
    DataCreatePlayer* record = game ? game->dataCreatePlayer.get() : nullptr;
    if (!record) vel::Log::Errorf("ads: {} before the player record was loaded; not counted", what);
    return record;
}

void GameAdsAnalytics::EventAdsCheck(const std::string& eventName, const std::string& location,
                                     const std::string& buttonName) {
    if (FirebaseTrackingBase* reporter = Reporter(eventName)) reporter->EventAdsCheck(eventName, location, buttonName);
}

void GameAdsAnalytics::EventAdsImpression(const std::string& category, const std::string& type,
                                          const std::string& source, bool success, const CustomParams& custom) {
    // Checked before the reporter is looked up, so a bad type leaves just the error below and no
    // warning about tracking.
    const auto adsType = enum_text::Parse<AdsType>(type);
    if (!adsType) {
        vel::Log::Errorf("ads: impression with the ad type \"{}\", which is no AdsType; not reported", type);
        return;
    }
    if (FirebaseTrackingBase* reporter = Reporter("ads_impression"))
        reporter->EventAdsImpression(category, *adsType, source, success, custom);
}

void GameAdsAnalytics::AdsComplete10() {
    // The text passed to Reporter serves only its warning; the event is chosen by the method
    // called.
    if (FirebaseTrackingBase* reporter = Reporter("ads_complete_10")) reporter->AdsComplete10();
}

void GameAdsAnalytics::AdsComplete20() {
    if (FirebaseTrackingBase* reporter = Reporter("ads_complete_20")) reporter->AdsComplete20();
}

int GameAdsAnalytics::interstitialAds() const {
    const DataCreatePlayer* record = Record("interstitial count read");
    // Without a record, a caller that reads 0 and writes back 1 does no harm, because the setter
    // drops the write as well.
    return record ? record->InterstititialAdsCount() : 0;
}

void GameAdsAnalytics::SetInterstititialAdsCount(int value) {
    if (DataCreatePlayer* record = Record("interstitial counted")) record->set_InterstititialAdsCount(value);
}

int GameAdsAnalytics::numberAds() const {
    const DataCreatePlayer* record = Record("rewarded count read");
    return record ? record->NumberAds() : 0;
}

void GameAdsAnalytics::SetNumberAds(int value) {
    if (DataCreatePlayer* record = Record("rewarded video counted")) record->set_NumberAds(value);
}

void GameAdsAnalytics::SetIsRate(bool value) {
    if (DataCreatePlayer* record = Record("rating marked")) record->isRate = value;
}

bool GameAdsAnalytics::isRate() const {
    const DataCreatePlayer* record = Record("rating flag read");
    return record && record->isRate;
}

// Asks the game manager directly, so an early call gives false without a log entry.
bool GameAdsAnalytics::isTest() const {
    const GameManager* game = GameManager::Instance();
    return game && game->isTest;
}
