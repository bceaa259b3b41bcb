/*
 * Builds delayed callbacks as coroutines and switches scene objects on or off. The StartDelay
 * methods check the owner, then hand it the routine to run. Show and Hide ignore null.
 */
#include "util/Extensions.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

// Both parameters are taken by value so that the coroutine frame keeps its own copies across the
// wait; a reference could dangle by then.
vel::Routine Extensions::Delay(float time, Action callback) {
    co_await vel::WaitSeconds(time);  // one wait of the full length: it stops at time scale 0
    if (callback) callback();
}

vel::Routine Extensions::DelayReal(float time, Action callback) {
    // The clock is checked once a frame, so the callback runs on the first frame at or past the
    // end, slightly late if the end falls between frames.
    double end = vel::Engine::Current().time().realtime + time;
    while (vel::Engine::Current().time().realtime < end) co_await vel::NextFrame();
    if (callback) callback();
}

void Extensions::StartDelayMethod(vel::Component* owner, float time, Action callback) {
    if (!owner || owner->IsDestroyed()) {
        vel::Log::Error("StartDelayMethod: the owner component is missing or destroyed; the call is dropped");
        return;
    }
    owner->StartCoroutine(Delay(time, std::move(callback)));
}

void Extensions::StartDelayMethodRealTime(vel::Component* owner, float time, Action callback) {
    if (!owner || owner->IsDestroyed()) {
        vel::Log::Error("StartDelayMethodRealTime: the owner component is missing or destroyed; the call is dropped");
        return;
    }
    owner->StartCoroutine(DelayReal(time, std::move(callback)));
}

void Extension::Show(vel::GameObject* object) {
    if (object) object->SetActive(true);
}

void Extension::Show(vel::Component* component) {
    // Acts on the whole game object, so its other components are affected too.
    if (component) component->gameObject().SetActive(true);
}

void Extension::Hide(vel::GameObject* object) {
    if (object) object->SetActive(false);
}

void Extension::Hide(vel::Component* component) {
    if (component) component->gameObject().SetActive(false);
}
