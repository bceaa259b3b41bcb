/*
 * Passes a held event's name and parameters to the current SDK.
 */
#include "analytics/FirebaseTrackingData.h"

#include "platform/analytics/AnalyticsSdk.h"

void FirebaseTrackingData::LogEvent() const { vel::AnalyticsSdk::Current().LogEvent(eventName, args); }
