/*
 * Activates its object and lets a timer hide it; the old timer is disposed first, or it would hide
 * a renewed note too early.
 */
#include "screens/NoVideoNote.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(NoVideoNote);

void NoVideoNote::Show() {
    gameObject().SetActive(true);
    hide_.Dispose();
    hide_ = vel::Observable::Timer(showSeconds, [this] { gameObject().SetActive(false); }).AddTo(*this);
}
