#pragma once
// The engine's running tweens, stepped once a frame at FramePhase::Tweens (engine-internal; game
// code uses Tween).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace vel {

namespace detail {
struct TweenState {
    std::string what;                    ///< "MoveX of Root/Hero", for log lines
    std::shared_ptr<ObjectLife> life;    ///< the target's; null: lives until done or killed
    const void* target = nullptr;        ///< what Kill(target) matches
    const GameObject* owner = nullptr;   ///< the object the target belongs to, if any
    std::function<void()> begin;         ///< takes the start value
    std::function<void(float)> apply;    ///< sets the value at eased progress p
    std::function<void()> onComplete;

    double duration = 0;
    double delay = 0;
    double elapsed = 0;                  ///< in this loop; double, so 60 steps of 1/60 s reach 1 s
    Ease ease = Ease::OutQuad;
    int loops = 1;                       ///< -1: forever
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool holdFirstFrame = false;         ///< made during this frame before the step: starts at 0
    bool started = false;
    bool done = false;
};
}  // namespace detail

class TweenSystem {
public:
    /// Made on first use; the game makes it before the first frame, since a system first made
    /// during a frame cannot tell that the frame's step is still to come.
    static TweenSystem& Of(Engine& engine);
    static TweenSystem& Current() { return Of(Engine::Current()); }

    /// Takes a new tween; it starts at this frame's step (or the next frame's, if that has run).
    TweenHandle Add(std::shared_ptr<detail::TweenState> tween);
    /// Advances every tween by this frame's time (the Tweens phase calls this).
    void Step();
    int Kill(const std::function<bool(const detail::TweenState&)>& match, bool complete);
    bool Any(const std::function<bool(const detail::TweenState&)>& match) const;
    /// Live tweens (not completed, killed or orphaned).
    std::size_t ActiveCount() const;

    /// Runs a tween to its end now: last value, then its completion.
    static void Finish(detail::TweenState& tween);

private:
    void Attach(Engine& engine);
    void Advance(detail::TweenState& tween);

    Engine* engine_ = nullptr;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    int lastStepFrame_ = 0;
};

}  // namespace vel
