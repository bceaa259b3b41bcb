/*
 * Registers both component types so templates can create them by name.
 */
#include "AssetsTestComponents.h"

#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(AssetsTest::Hinge);
VEL_REGISTER_COMPONENT(AssetsTest::Lock);
