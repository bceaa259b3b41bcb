#include "ads/AdsAnalytics.h"

#include "platform/core/Engine.h"

namespace {
struct AdsAnalyticsSlot {
    std::unique_ptr<AdsAnalytics> analytics = std::make_unique<AdsAnalytics>();
};
}  // namespace

AdsAnalytics& AdsAnalytics::Current() { return *vel::Engine::Current().Static<AdsAnalyticsSlot>().analytics; }

void AdsAnalytics::Set(std::unique_ptr<AdsAnalytics> analytics) {
    if (!analytics) analytics = std::make_unique<AdsAnalytics>();
    vel::Engine::Current().Static<AdsAnalyticsSlot>().analytics = std::move(analytics);
}
