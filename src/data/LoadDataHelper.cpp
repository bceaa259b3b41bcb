/*
 * Registers the component so that the engine's component registry knows it.
 */
#include "data/LoadDataHelper.h"

#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(LoadDataHelper);
