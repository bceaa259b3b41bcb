/*
 * Registers VelmoraTracking as a component with the platform's registry.
 */
#include "analytics/VelmoraTracking.h"

#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(VelmoraTracking);
