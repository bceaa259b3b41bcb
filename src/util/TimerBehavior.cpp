#include "util/TimerBehavior.h"

#include "platform/core/Engine.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"

VEL_REGISTER_COMPONENT(TimerBehavior);

float TimerBehavior::GetTimeScale(bool ignoreTimeScale) const {
    float scale = engine().time().timeScale;
    return ignoreTimeScale && scale > 0 ? scale : 1.0f;
}

// A timer that ignores the time scale is scheduled on real time: it lasts fTime real seconds and
// still fires while the game is paused at time scale 0 (scaled by the factor it would never fire).
void TimerBehavior::BeginTimer(Listener timerListener, std::int32_t id, float fTime, bool ignoreTimeScale) {
    onTimerEnd = std::move(timerListener);
    timerID = id;
    if (ignoreTimeScale) InvokeRealtime("EndTimer", fTime);
    else Invoke("EndTimer", GetTimeScale(false) * fTime);
}

void TimerBehavior::BeginRepeatTimer(Listener timerListener, std::int32_t id, float fTime, bool ignoreTimeScale) {
    onRepeatTimerEvent = std::move(timerListener);
    timerID = id;
    if (ignoreTimeScale) InvokeRealtime("EndRepeatTimer", 0.01f, fTime);
    else InvokeRepeating("EndRepeatTimer", 0.01f, GetTimeScale(false) * fTime);
}

void TimerBehavior::EndTimer() {
    if (onTimerEnd) onTimerEnd(timerID);
}

void TimerBehavior::EndRepeatTimer() {
    if (onRepeatTimerEvent) onRepeatTimerEvent(timerID);
}

void TimerBehavior::Methods(vel::MethodVisitor& m) {
    m("EndTimer", [this] { EndTimer(); });
    m("EndRepeatTimer", [this] { EndRepeatTimer(); });
}
