/*
 * Keeps the retry count in per-engine storage and returns a reference callers can modify.
 */
#include "analytics/TrackingHelper.h"

#include "platform/core/Engine.h"

namespace {
struct RetryCounter {
    std::int32_t value = 0;
};
}  // namespace

std::int32_t& TrackingHelper::countRetry() { return vel::Engine::Current().Static<RetryCounter>().value; }
