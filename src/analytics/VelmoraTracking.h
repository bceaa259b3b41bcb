#pragma once
#include "analytics/BaseTracking.h"

/// The game's tracking service, made from the template "Managers/BaseTracking".
class VelmoraTracking : public BaseTracking {
public:
    void Init() override { BaseTracking::Init(); }
};
