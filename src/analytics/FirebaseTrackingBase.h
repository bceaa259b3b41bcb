#pragma once
// The analytics reporter: one operation per kind of event or user property, each building its
// parameters from the game's vocabulary. Runs on the main thread. Until the tracking service is
// ready, events wait in a bounded cache (oldest dropped first) and user properties are dropped;
// once ready, events go straight to the SDK and properties are handed over on a later frame,
// names and values lower-cased.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AdsType.h"
#include "analytics/FirebaseTrackingData.h"
#include "resources/TypeActionResources.h"

class BaseTracking;

class FirebaseTrackingBase {
public:
    /// Text parameters added in order after an event's own ones.
    using CustomParams = std::vector<std::pair<std::string, std::string>>;
    static constexpr std::size_t kCacheLimit = 1000;

    std::deque<FirebaseTrackingData> listEventCache;

    explicit FirebaseTrackingBase(BaseTracking& tracking) : tracking_(tracking) {}
    virtual ~FirebaseTrackingBase() = default;

    /// At least two digits, zero-padded: 5 → "05", 123 → "123", -1 → "-01".
    static std::string TwoDigits(std::int64_t value);
    /// Rounded to a whole number (halves away from zero) first.
    static std::string TwoDigits(float value);

    void SetUserId(const std::string& userId);
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass);
    /// Does nothing: collection is the SDK's own setting.
    void SetAnalyticsCollectionEnabled(bool enabled);
    /// Sends every cached event in cache order, without the validity and readiness tests.
    void PushEventCachedToServer();

    // User properties
    void SetProperty_CreatedTimestamp(std::int64_t created_timestamp);
    void SetProperty_Level(std::int32_t level);
    void SetProperty_RewardAdsWatchCount(std::int32_t count);
    void SetProperty_InterstitialAdsCount(std::int32_t count);
    void SetProperty_TestSegment(std::int32_t value);
    void SetProperty_BestLevel(std::int32_t value);
    void SetProperty_Coin(std::int64_t value);
    void SetProperty_CoinConsumed(std::int64_t value);
    void SetProperty_CurrentLevelTime(float value);
    void SetProperty_GameCount(std::int32_t value);
    void SetProperty_LoginDayCount(std::int32_t value);
    void SetProperty_LevelIdOrigin(std::int32_t value);
    void SetProperty_PlayTime(float value);

    // Events of the game
    void ButtonClick(const std::string& buttonName);
    void EventLevelCheck(const std::string& paramName, std::int32_t levelID, std::int32_t levelRetry);
    void EventLevelEnd(std::int32_t levelID, std::int32_t levelRetry, const std::string& result);
    void EventAdsCheck(const std::string& paramName, const std::string& location, const std::string& buttonName);
    void EventAdsImpression(const std::string& category, AdsType adsType, const std::string& source,
                            bool isRequestSuccess, const CustomParams& custom = {});
    void AdsComplete10();
    void AdsComplete20();
    void UpdateResource(const std::string& itemCategory, const std::string& itemName, const std::string& source,
                        std::int64_t value, TypeActionResources type);

    // Events the game does not send yet
    void TabToPlay(const CustomParams& custom = {});
    void ButtonClick(const std::string& buttonCategory, const std::string& buttonName);
    void StageStart(std::int32_t stage, double atk, double hp, double moveSpeed, double attackSpd, double critChance,
                    double critDamage, const std::string& artifact1, const std::string& artifact2,
                    const std::string& artifact3, const std::string& artifact4, std::int32_t levelArtifact1,
                    std::int32_t levelArtifact2, std::int32_t levelArtifact3, std::int32_t levelArtifact4);
    void SkillPick(std::int32_t stage, const std::string& skill);
    void StageEnd(std::int32_t stage, bool win, bool revive, double atk, double hp, double moveSpeed, double attackSpd,
                  double critChance, double critDamage);
    void PopupShow(const std::string& popupName);
    void PopupClose(const std::string& popupName);
    void EventSpashLoading(double loading_time);
    void EventInGameAction(std::int32_t levelID, std::int32_t levelRetry, double ingameDuration, std::int32_t actionIndex);
    void EventInGameDie(std::int32_t levelID, std::int32_t levelRetry, double ingameDuration);
    void EventTestSegment(std::int32_t value);
    void EventCompleteLevel(std::int32_t currentLevel);

protected:
    /// Drops the event when tracking is not valid; sends it when ready; caches it otherwise.
    void LogEvent(const std::string& eventName, std::vector<vel::AnalyticsParameter> args = {});
    /// Only when valid and ready: handed to the SDK lower-cased on a later frame. Otherwise dropped.
    void SetUserProperty(const std::string& name, const std::string& property);

private:
    BaseTracking& tracking_;
    bool cacheOverflowWarned_ = false;
};
