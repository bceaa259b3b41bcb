#pragma once
// The lucky wheel: its slots show the rows of the lucky-spin table, and it turns to a rotation
// given by the scene. It has no pick and no payout of its own.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

class RewardItem;

class Spin : public vel::Component {
public:
    using Action = std::function<void()>;
    /// Seconds of scaled time after a turn's start before the slots are set upright.
    static constexpr float kUprightDelay = 1;
    /// The full turns the slots' counter-rotation accounts for.
    static constexpr float kFullTurnsDegrees = 7200;

    std::int32_t timeRotate = 1;
    vel::Ease _ease = vel::Ease::OutCubic;
    std::vector<vel::Ref<RewardItem>> _rewardItems;
    /// Where the spin control turns the wheel to.
    vel::Vector3 spinTarget{0, 0, 0};

    /// Fills the slots from the lucky-spin table, in slot order.
    void LoadReward();
    /// Turns the wheel the shortest way to `target` over timeRotate seconds, then runs `callback`.
    void RotateSpin(vel::Vector3 target, Action callback);
    /// One second later, turns every slot against the wheel's turn so that it stands upright.
    void UpdateRotationReward(vel::Vector3 target);
    /// The spin control.
    void SpinToTarget();

    void Start() override;
    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;
};
