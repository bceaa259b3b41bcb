#pragma once
// Interval and one-shot timers on the main thread that ignore the time scale, with subscriptions
// that end the timer when disposed, dropped, or when the component they are bound to is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"

namespace vel {

class Component;
class Engine;

/// A disposable link to a running timer. Copies share the link; disposing any copy ends it.
class Subscription {
public:
    Subscription() = default;
    void Dispose();
    bool IsDisposed() const;
    /// Ends the timer when `owner` is destroyed.
    Subscription& AddTo(Component& owner);
    explicit operator bool() const { return state_ && !IsDisposed(); }

private:
    friend class ReactiveTimers;
    struct State {
        bool disposed = false;
        Ref<Component> owner;
        bool bound = false;
    };
    explicit Subscription(std::shared_ptr<State> s) : state_(std::move(s)) {}
    std::shared_ptr<State> state_;
};

class ReactiveTimers {
public:
    explicit ReactiveTimers(Engine& engine) : engine_(engine) {}

    /// Fires once after `seconds` of real time.
    Subscription Timer(double seconds, std::function<void()> onNext);
    /// Fires every `period` real seconds, first after one period, with a count from 0.
    Subscription Interval(double period, std::function<void(std::int64_t)> onNext);
    void Step();
    std::size_t count() const { return timers_.size(); }

private:
    struct Entry {
        std::shared_ptr<Subscription::State> state;
        double due;
        double period;  // <= 0: once
        std::int64_t fired = 0;
        std::function<void(std::int64_t)> fn;
    };
    Engine& engine_;
    std::vector<Entry> timers_;
};

/// The game's way to start reactive timers on the current engine.
namespace Observable {
Subscription Timer(double seconds, std::function<void()> onNext);
Subscription Interval(double period, std::function<void(std::int64_t)> onNext);
}  // namespace Observable

}  // namespace vel
