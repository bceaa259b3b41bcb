/*
 * Keeps a list of timers and fires the due ones from Step(), measured against the engine's real
 * time. Each entry shares a state object with the Subscription given to the caller, so disposing
 * only sets a flag, which Step() checks before firing and again when it sweeps the list. The
 * Observable functions forward to the timers of the current engine.
 */
#include "platform/core/ReactiveTimers.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace vel {

void Subscription::Dispose() {
    if (state_) state_->disposed = true;
}

bool Subscription::IsDisposed() const {
    // A default-constructed subscription counts as disposed. The bound flag tells a timer that
    // never had an owner, which runs on, from one whose owner is gone.
    return !state_ || state_->disposed || (state_->bound && !state_->owner);
}

Subscription& Subscription::AddTo(Component& owner) {
    if (state_) {
        state_->owner = Ref<Component>(&owner);
        state_->bound = true;
    }
    return *this;
}

Subscription ReactiveTimers::Timer(double seconds, std::function<void()> onNext) {
    auto state = std::make_shared<Subscription::State>();
    auto fn = [f = std::move(onNext)](std::int64_t) { if (f) f(); };
    timers_.push_back({state, engine_.time().realtime + std::max(0.0, seconds), 0, 0, std::move(fn)});
    return Subscription(state);
}

Subscription ReactiveTimers::Interval(double period, std::function<void(std::int64_t)> onNext) {
    auto state = std::make_shared<Subscription::State>();
    // The floor of 1 ms also keeps the period positive: Step() takes a period of 0 or less as a
    // one-shot.
    period = std::max(period, 1e-3);
    timers_.push_back({state, engine_.time().realtime + period, period, 0, std::move(onNext)});
    return Subscription(state);
}

void ReactiveTimers::Step() {
    double now = engine_.time().realtime + 1e-9;
    // Callbacks may append timers; with the count taken first, those wait for the next Step().
    std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // One firing per frame at most: a main-thread timer does not replay missed ticks in a burst.
        Subscription handle(timers_[i].state);
        if (handle.IsDisposed() || timers_[i].due > now) continue;
        std::int64_t n = timers_[i].fired++;
        // Normally the due time advances by one period, so late frames cause no drift: due 5,
        // period 1, now 5.02 gives 6. After a long stall the current time wins: at 8.3 the due
        // time becomes 8.3, not 6, so the timer fires on the next step and then about a period
        // apart again.
        if (timers_[i].period > 0) timers_[i].due = std::max(timers_[i].due + timers_[i].period, now - 1e-9);
        else timers_[i].state->disposed = true;
        // A copy, because growing timers_ could move the entry while its function is still
        // running.
        auto fn = timers_[i].fn;  // the call may add timers
        if (!fn) continue;
        // A timer bound to a component names it when it throws.
        if (Component* owner = timers_[i].state->owner.get()) engine_.Guarded(*owner, "timer", [&] { fn(n); });
        else Engine::Guard("a reactive timer", [&] { fn(n); });
    }
    std::erase_if(timers_, [](const Entry& e) { return Subscription(e.state).IsDisposed(); });
}

namespace Observable {
Subscription Timer(double seconds, std::function<void()> onNext) {
    return Engine::Current().timers().Timer(seconds, std::move(onNext));
}
Subscription Interval(double period, std::function<void(std::int64_t)> onNext) {
    return Engine::Current().timers().Interval(period, std::move(onNext));
}
}  // namespace Observable

}  // namespace vel
