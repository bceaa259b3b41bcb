#pragma once
#include "analytics/FirebaseTrackingBase.h"

/// The game's reporter.
class VelmoraFirebaseTracking : public FirebaseTrackingBase {
public:
    using FirebaseTrackingBase::FirebaseTrackingBase;
};
