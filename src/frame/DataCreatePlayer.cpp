/*
 * Keeps the player's progress counters and mirrors changes to analytics. Each setter stores its
 * value first and then reports it if a reporter exists, so the record stays right without
 * tracking. AdvanceLevel writes the level fields directly and sends only the completed count
 * through its setter.
 */
#include "frame/DataCreatePlayer.h"

#include "analytics/BaseTracking.h"

namespace {
// The record reports through the tracking service's reporter; without one there is nowhere to send.
FirebaseTrackingBase* Reporter() {
    BaseTracking* tracking = BaseTracking::Instance();
    return tracking ? tracking->firebase() : nullptr;
}
}  // namespace

// Starting at today means that a record checked on the day it was made adds no login day.
DataCreatePlayer::DataCreatePlayer() : dailyTime(DateTime::Today()) {}

void DataCreatePlayer::set_CreatedTimestamp(std::int64_t value) {
    createdTimestamp = value;
    if (auto* r = Reporter()) r->SetProperty_CreatedTimestamp(value);
}

void DataCreatePlayer::set_NumberAds(std::int32_t value) {
    numberAds = value;
    if (auto* r = Reporter()) r->SetProperty_RewardAdsWatchCount(value);
}

void DataCreatePlayer::set_InterstititialAdsCount(std::int32_t value) {
    interstitialAds = value;
    if (auto* r = Reporter()) r->SetProperty_InterstitialAdsCount(value);
}

void DataCreatePlayer::set_GameCount(std::int32_t value) {
    gameCount = value;
    if (auto* r = Reporter()) r->SetProperty_GameCount(value);
}

void DataCreatePlayer::set_CountLevel(std::int32_t value) {
    countLevel = value;
    if (auto* r = Reporter()) r->SetProperty_BestLevel(value);
}

void DataCreatePlayer::set_LoginDay(std::int32_t value) {
    loginDay = value;
    if (auto* r = Reporter()) r->SetProperty_LoginDayCount(value);
}

void DataCreatePlayer::set_LevelIdOrigin(std::int32_t value) {
    levelIdOrigin = value;
    if (auto* r = Reporter()) r->SetProperty_LevelIdOrigin(value);
}

void DataCreatePlayer::AdvanceLevel(std::int32_t levelCount) {
    // Always from the furthest level reached, so a replayed level moves on past it.
    if (lastLevel < levelCount) {
        currentLevel = lastLevel + 1;
    } else {
        currentLevel = 1;
        // Reset together with currentLevel: if lastLevel stayed at the end, every later completion
        // would land on level 1 again.
        lastLevel = 1;
    }
    set_CountLevel(countLevel + 1);
    // With 10 levels, lastLevel 4 gives currentLevel 5 and then lastLevel 5, even when level 2 was
    // the one replayed; lastLevel 10 gives 1 and 1.
    if (lastLevel < currentLevel) lastLevel = currentLevel;
}
