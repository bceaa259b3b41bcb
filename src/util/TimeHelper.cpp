/*
 * Runs numbered timers from two maps keyed by id, one of actions and one of host objects, kept in
 * state fetched from the current engine. Setting a timer takes an id, builds a host and starts its
 * TimerBehavior, which calls back here with that id. A one-shot timer removes its action and host
 * when it fires, while a repeating one keeps both until KillTimer.
 */
#include "util/TimeHelper.h"

#include <string>

#include "platform/core/Engine.h"
#include "util/TimerBehavior.h"

TimeHelper::State& TimeHelper::state() { return vel::Engine::Current().Static<State>(); }

std::int32_t TimeHelper::GetTimerID() { return state().timerID++; }

TimerBehavior& TimeHelper::CreateHost(std::int32_t id, TimerFunctionDelegate func) {
    vel::Engine& engine = vel::Engine::Current();
    vel::GameObject& host = engine.CreateObject(std::to_string(id));
    engine.DontDestroyOnLoad(host);
    auto& behaviour = host.AddComponent<TimerBehavior>();
    state().timerFuncDic[id] = std::move(func);
    state().timerObj[id] = vel::Ref<vel::GameObject>(host);
    return behaviour;
}

std::int32_t TimeHelper::SetTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale) {
    // Written as a negated comparison so that NaN is refused too. A refusal uses up no id and
    // makes no host.
    if (!func || !(fTime > 0)) return kRefusedTimer;
    std::int32_t id = GetTimerID();
    CreateHost(id, std::move(func)).BeginTimer(&TimeHelper::OnTimerEnd, id, fTime, ignoreTimeScale);
    return id;
}

std::int32_t TimeHelper::SetRepeatTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale) {
    if (!func || !(fTime > 0)) return kRefusedRepeatTimer;
    std::int32_t id = GetTimerID();
    CreateHost(id, std::move(func)).BeginRepeatTimer(&TimeHelper::OnRepeatTimerEvent, id, fTime, ignoreTimeScale);
    return id;
}

void TimeHelper::KillTimer(std::int32_t timerID) {
    State& s = state();
    s.timerFuncDic.erase(timerID);
    auto it = s.timerObj.find(timerID);
    if (it == s.timerObj.end()) return;
    // Copied out first, because erasing the entry ends the reference it holds.
    vel::Ref<vel::GameObject> host = it->second;
    s.timerObj.erase(it);
    if (host) vel::Engine::Current().Destroy(host.get());
}

void TimeHelper::OnTimerEnd(std::int32_t id) {
    // The host goes whatever the action does, a throw included.
    struct RemoveHost {
        std::int32_t id;
        ~RemoveHost() {
            State& s = state();
            // If the action killed its own id, the entry is already gone and nothing is destroyed
            // a second time.
            if (auto it = s.timerObj.find(id); it != s.timerObj.end()) {
                vel::Ref<vel::GameObject> host = it->second;
                s.timerObj.erase(it);
                if (host) vel::Engine::Current().Destroy(host.get());
            }
        }
    } removeHost{id};
    // Declared after removeHost, whose destructor therefore runs once the action is done; until
    // then Count still includes this timer.
    State& s = state();
    // The action is taken out before it runs: it may kill its own id or hide its host.
    if (auto it = s.timerFuncDic.find(id); it != s.timerFuncDic.end()) {
        TimerFunctionDelegate action = std::move(it->second);
        s.timerFuncDic.erase(it);
        if (action) action();
    }
}

void TimeHelper::OnRepeatTimerEvent(std::int32_t id) {
    State& s = state();
    auto it = s.timerFuncDic.find(id);
    // A killed timer has no entry, so a late call does nothing.
    if (it == s.timerFuncDic.end()) return;
    TimerFunctionDelegate action = it->second;  // a copy: the action may kill its own timer
    if (action) action();
}

std::size_t TimeHelper::Count() { return state().timerObj.size(); }
