#pragma once
// The player record: level progress, analytics counters, the test segment, the daily-login
// bookkeeping and the wallet's inventory. Stored as JSON with the members in declaration order.
// The capitalised properties assign and report the value as an analytics user property; assigning
// a field directly reports nothing, and neither does loading.
#include <cstdint>

#include "frame/DateTime.h"
#include "frame/TimeInGame.h"
#include "platform/core/Fields.h"
#include "resources/Inventory.h"

class DataCreatePlayer {
public:
    std::int64_t createdTimestamp = 0;  ///< Unix seconds (UTC); 0 until the first start-up stamps it
    TimeInGame lastTimeLogin;           ///< unset (Year 9999) until the first daily check
    std::int32_t interstitialAds = 0;
    std::int32_t numberAds = 0;
    std::int32_t currentLevel = 1;  ///< counted from 1
    std::int32_t lastLevel = 1;     ///< furthest level reached
    std::int32_t countLevel = 1;    ///< completed levels plus one
    std::int32_t gameCount = 0;
    std::int32_t testSegment = -1;  ///< 1001..1009 once drawn
    std::int32_t loginDay = 0;
    std::int32_t levelIdOrigin = 0;
    DateTime dailyTime;  ///< start of the local day on which loginDay last advanced
    bool isRate = false;
    ::Inventory inventoryNew;

    /// A new player: dailyTime at the start of today on the local clock.
    DataCreatePlayer();

    std::int64_t CreatedTimestamp() const { return createdTimestamp; }
    void set_CreatedTimestamp(std::int64_t value);
    std::int32_t NumberAds() const { return numberAds; }
    void set_NumberAds(std::int32_t value);
    std::int32_t InterstititialAdsCount() const { return interstitialAds; }
    void set_InterstititialAdsCount(std::int32_t value);
    std::int32_t GameCount() const { return gameCount; }
    void set_GameCount(std::int32_t value);
    std::int32_t CountLevel() const { return countLevel; }
    void set_CountLevel(std::int32_t value);
    std::int32_t LoginDay() const { return loginDay; }
    void set_LoginDay(std::int32_t value);
    std::int32_t LevelIdOrigin() const { return levelIdOrigin; }
    void set_LevelIdOrigin(std::int32_t value);
    ::Inventory& Inventory() { return inventoryNew; }
    void set_Inventory(const ::Inventory& value) { inventoryNew = value; }

    /// Moves on from a completed level among `levelCount` levels: the next level after the
    /// furthest one reached, or back to level 1 after the last; the completed count grows by 1
    /// (reported).
    void AdvanceLevel(std::int32_t levelCount);

    void Fields(vel::FieldVisitor& f) {
        f("createdTimestamp", createdTimestamp)("lastTimeLogin", lastTimeLogin)("interstitialAds", interstitialAds);
        f("numberAds", numberAds)("currentLevel", currentLevel)("lastLevel", lastLevel)("countLevel", countLevel);
        f("gameCount", gameCount)("testSegment", testSegment)("loginDay", loginDay)("levelIdOrigin", levelIdOrigin);
        f("dailyTime", dailyTime)("isRate", isRate)("inventoryNew", inventoryNew);
    }
};
