/*
 * Passes the trigger events on to the one stored callback, and drops them while none is set; since
 * leaving carries no name, a listener cannot tell which object was left.
 */
#include "levels/NewDragObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider2D.h"

VEL_REGISTER_COMPONENT(NewDragObject);

void NewDragObject::OnTriggerEnter2D(vel::Collider2D& other) {
    if (triggerCallback) triggerCallback(true, other.gameObject().name());
}

void NewDragObject::OnTriggerExit2D(vel::Collider2D& /*other*/) {
    if (triggerCallback) triggerCallback(false, "");
}
