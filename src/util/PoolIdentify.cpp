/*
 * Makes the component that marks pool copies known to the engine's registry.
 */
#include "util/PoolIdentify.h"

#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(PoolIdentify);
