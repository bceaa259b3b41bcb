#pragma once
// Where the frame loop gets its time: a manual clock (tests, headless) or the real one (window).
#include <chrono>

namespace vel {

class Clock {
public:
    virtual ~Clock() = default;
    /// Seconds since the clock started; called once per frame.
    virtual double Now() = 0;
};

/// Advances by a fixed step each time it is read: every run is deterministic.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double step = 1.0 / 60.0) : step_(step) {}
    double Now() override { double t = now_; now_ += step_; return t; }
    void set_step(double step) { step_ = step; }
    double step() const { return step_; }

private:
    double step_;
    double now_ = 0;
};

class RealClock final : public Clock {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace vel
