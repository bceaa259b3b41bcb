#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace vel {

TweenSystem& TweenSystem::Of(Engine& engine) {
    TweenSystem& system = engine.Static<TweenSystem>();
    if (!system.engine_) system.Attach(engine);
    return system;
}

void TweenSystem::Attach(Engine& engine) {
    engine_ = &engine;
    lastStepFrame_ = engine.time().frameCount;
    engine.AddPhaseHook(FramePhase::Tweens, [this] { Step(); });
}

TweenHandle TweenSystem::Add(std::shared_ptr<detail::TweenState> tween) {
    // Made inside a frame whose step has not run yet: the value the frame saw is the start, so
    // the tween takes no time this frame and ends exactly `duration` after it was made.
    tween->holdFirstFrame = engine_->time().frameCount != lastStepFrame_;
    tweens_.push_back(tween);
    return TweenHandle(std::move(tween));
}

void TweenSystem::Step() {
    lastStepFrame_ = engine_->time().frameCount;
    // Tweens made by completions during this step start on the next frame.
    auto running = tweens_;
    for (auto& tween : running) {
        if (tween->done) continue;
        if (tween->life && tween->life->destroyed) {
            tween->done = true;  // the target is gone: no value, no completion
            continue;
        }
        Advance(*tween);
    }
    std::erase_if(tweens_, [](const auto& t) { return t->done || (t->life && t->life->destroyed); });
}

namespace {

// Frame times are floats: a tween ends when it is this close to its duration.
constexpr double kTimeTolerance = 1e-6;

// Sets the value; false (with an error line) when setting it threw.
bool ApplyAt(detail::TweenState& tween, float t) {
    bool backward = tween.loopType == LoopType::Yoyo && tween.loopsDone % 2 == 1;
    float p = Evaluate(tween.ease, backward ? 1 - t : t);
    try {
        tween.apply(p);
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e, "the tween " + tween.what);
    } catch (...) {
        Log::UnknownException("the tween " + tween.what);
    }
    tween.done = true;
    return false;
}

void Complete(detail::TweenState& tween) {
    tween.done = true;
    if (tween.onComplete) Engine::Guard("the completion of the tween " + tween.what, tween.onComplete);
}

bool Begin(detail::TweenState& tween) {
    if (tween.started) return true;
    tween.started = true;
    if (!tween.begin) return true;
    try {
        tween.begin();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e, "the start of the tween " + tween.what);
    } catch (...) {
        Log::UnknownException("the start of the tween " + tween.what);
    }
    tween.done = true;
    return false;
}

}  // namespace

void TweenSystem::Advance(detail::TweenState& tween) {
    const TimeState& time = engine_->time();
    double dt = tween.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    if (tween.holdFirstFrame) {
        tween.holdFirstFrame = false;
        dt = 0;
    }
    if (tween.delay > 0) {
        tween.delay -= dt;
        if (tween.delay > kTimeTolerance) return;
        dt = std::max(0.0, -tween.delay);  // what is left of this frame after the delay
        tween.delay = 0;
    }
    if (!Begin(tween)) return;
    tween.elapsed += dt;
    bool forever = tween.loops < 0;
    auto atEnd = [&] { return tween.elapsed >= tween.duration - kTimeTolerance; };
    if (tween.duration > 0) {
        while (atEnd() && (forever || tween.loopsDone + 1 < tween.loops)) {
            tween.elapsed = std::max(0.0, tween.elapsed - tween.duration);
            ++tween.loopsDone;
        }
    }
    bool finished = atEnd() && (!forever || tween.duration <= 0);
    float t = finished || tween.duration <= 0 ? 1 : static_cast<float>(tween.elapsed / tween.duration);
    if (!ApplyAt(tween, t)) return;
    if (finished) Complete(tween);
}

void TweenSystem::Finish(detail::TweenState& tween) {
    if (tween.done) return;
    if (tween.life && tween.life->destroyed) {
        tween.done = true;
        return;
    }
    if (!Begin(tween)) return;
    if (tween.loops > 0) tween.loopsDone = tween.loops - 1;
    if (!ApplyAt(tween, 1)) return;
    Complete(tween);
}

int TweenSystem::Kill(const std::function<bool(const detail::TweenState&)>& match, bool complete) {
    int count = 0;
    for (auto& tween : std::vector(tweens_)) {
        if (tween->done || !match(*tween)) continue;
        ++count;
        if (complete) Finish(*tween);
        else tween->done = true;
    }
    return count;
}

bool TweenSystem::Any(const std::function<bool(const detail::TweenState&)>& match) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return !t->done && !(t->life && t->life->destroyed) && match(*t);
    });
}

std::size_t TweenSystem::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return !t->done && !(t->life && t->life->destroyed);
    }));
}

}  // namespace vel
