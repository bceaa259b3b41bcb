#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"

/// The component on a numbered timer's host object; the scheduler calls its "EndTimer" and
/// "EndRepeatTimer" entry points by name.
class TimerBehavior : public vel::Component {
public:
    using Listener = std::function<void(std::int32_t)>;

    void BeginTimer(Listener timerListener, std::int32_t timerID, float fTime, bool ignoreTimeScale);
    void BeginRepeatTimer(Listener timerListener, std::int32_t timeID, float fTime, bool ignoreTimeScale);
    /// The time scale when asked to ignore it and it is above 0, else 1.
    float GetTimeScale(bool ignoreTimeScale) const;
    void EndTimer();
    void EndRepeatTimer();

    void Methods(vel::MethodVisitor& m) override;

    Listener onTimerEnd;
    Listener onRepeatTimerEvent;
    std::int32_t timerID = 0;
};
