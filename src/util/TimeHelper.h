#pragma once
// Numbered one-shot and repeating timers that belong to no scene. Each live timer is a host
// object named with its id, kept across scene loads, carrying one TimerBehavior.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

using TimerFunctionDelegate = std::function<void()>;

class TimeHelper {
public:
    static constexpr std::int32_t kRefusedTimer = std::numeric_limits<std::int32_t>::max();
    static constexpr std::int32_t kRefusedRepeatTimer = -1;

    /// The new id, or kRefusedTimer for a null action or a time not above 0.
    static std::int32_t SetTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale = false);
    /// The new id, or kRefusedRepeatTimer. Fires first after 0.01 s, then every fTime; never stops by itself.
    static std::int32_t SetRepeatTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale = false);
    /// Unknown and finished ids are ignored.
    static void KillTimer(std::int32_t timerID);
    /// The next id; advances the counter.
    static std::int32_t GetTimerID();

    static void OnTimerEnd(std::int32_t id);
    static void OnRepeatTimerEvent(std::int32_t id);

    /// Live timers, for tests and the debug panel.
    static std::size_t Count();

private:
    struct State {
        std::int32_t timerID = 1;
        std::map<std::int32_t, TimerFunctionDelegate> timerFuncDic;
        std::map<std::int32_t, vel::Ref<vel::GameObject>> timerObj;
    };
    static State& state();
    static class TimerBehavior& CreateHost(std::int32_t id, TimerFunctionDelegate func);
};
