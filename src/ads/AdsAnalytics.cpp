/*
 * Keeps the reporter in a slot owned by the engine, so each engine starts with its own
 * GameAdsAnalytics.
 */
#include "ads/AdsAnalytics.h"

#include "ads/GameAdsAnalytics.h"
#include "platform/core/Engine.h"

namespace {
struct AdsAnalyticsSlot {
    std::unique_ptr<AdsAnalytics> analytics = std::make_unique<GameAdsAnalytics>();
};
}  // namespace

AdsAnalytics& AdsAnalytics::Current() { return *vel::Engine::Current().Static<AdsAnalyticsSlot>().analytics; }

void AdsAnalytics::Set(std::unique_ptr<AdsAnalytics> analytics) {
    // The slot must not stay null, because Current dereferences it unchecked.
    if (!analytics) analytics = std::make_unique<GameAdsAnalytics>();
    vel::Engine::Current().Static<AdsAnalyticsSlot>().analytics = std::move(analytics);
}
