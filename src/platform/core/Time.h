#pragma once
// Frame times of the current engine. Scaled time stops at time scale 0; real time never does.

namespace vel {

struct TimeState {
    float time = 0;               ///< scaled seconds since start (scaledTime, rounded)
    double scaledTime = 0;        ///< scaled seconds since start, summed in double: floats drift by
                                  ///< seconds over hours of frames
    float deltaTime = 0;          ///< scaled seconds of this frame
    float unscaledTime = 0;       ///< real seconds since start, at the start of this frame
    float unscaledDeltaTime = 0;  ///< real seconds of this frame
    double realtime = 0;          ///< real seconds since start, double precision
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float fixedTime = 0;
    double fixedScaledTime = 0;   ///< fixedTime summed in double
    float maximumDeltaTime = 1.0f / 3.0f;  ///< a long stall is not replayed in one frame
    int frameCount = 0;
};

/// Static view of the current engine's times, the way game scripts read them.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    static float timeScale();
    static void set_timeScale(float scale);
    static float fixedDeltaTime();
    static int frameCount();
};

}  // namespace vel
