/*
 * Passes the start of a contact to collisionCallback, or ignores it while that is empty.
 */
#include "levels/ColliderTrigger.h"

#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(ColliderTrigger);

void ColliderTrigger::OnCollisionEnter2D(const vel::Collision2D& /*collision*/) {
    if (collisionCallback) collisionCallback();
}
