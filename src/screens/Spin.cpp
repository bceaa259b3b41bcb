/*
 * Fills the wheel's slots from the lucky spin table and turns the wheel to a target angle. Start
 * loads the rewards; SpinToTarget starts the rotation tween and, alongside it, a delayed step that
 * sets the slots' own angles. Both take the same target, so the slot angles follow from the
 * wheel's.
 */
#include "screens/Spin.h"

#include "data/LoadResourcesController.h"
#include "data/LuckySpinData.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "screens/RewardItem.h"
#include "util/BoundAction.h"
#include "util/Extensions.h"

VEL_REGISTER_COMPONENT(Spin);

void Spin::Fields(vel::FieldVisitor& f) {
    f("timeRotate", timeRotate)("_ease", _ease)("_rewardItems", _rewardItems)("spinTarget", spinTarget);
}

void Spin::Methods(vel::MethodVisitor& m) {
    m("LoadReward", [this] { LoadReward(); });
    m("SpinToTarget", [this] { SpinToTarget(); });
}

void Spin::Start() { LoadReward(); }

void Spin::LoadReward() {
    std::shared_ptr<LuckySpinData> table = LoadResourcesController::Instance().LoadDataLuckySpin();
    if (!table) {
        vel::Log::Errorf("{}: the table LuckySpinData could not be loaded; the slots keep their template", Describe());
        return;
    }
    const std::vector<LuckySpinItem>& rows = table->luckySpinItems;
    if (rows.size() > _rewardItems.size())
        vel::Log::Errorf("{}: the table LuckySpinData has {} rows but the wheel has {} slots; the rows past the last slot are not shown",
                         Describe(), rows.size(), _rewardItems.size());
    // Row i goes to slot i and the shorter list ends the loop, so with 6 rows and 8 slots the last
    // two keep what they show.
    for (std::size_t i = 0; i < rows.size() && i < _rewardItems.size(); ++i) {
        if (RewardItem* slot = _rewardItems[i].get()) slot->UpdateReward(rows[i]);
        else vel::Log::Errorf("{}: slot {} of '_rewardItems' is not set", Describe(), i);
    }
}

void Spin::RotateSpin(vel::Vector3 target, Action callback) {
    // A spin still running would compete for the same rotation.
    vel::Tween::Kill(transform());
    vel::Tween::LocalRotate(transform(), target, static_cast<float>(timeRotate))
        .SetEase(_ease)
        .OnComplete([callback = std::move(callback)] {
            // SpinToTarget passes nullptr, so an empty callback is a normal case.
            if (callback) callback();
        });
}

void Spin::UpdateRotationReward(vel::Vector3 target) {
    // The delay is started with the spin and does not wait for the tween to complete, so
    // kUprightDelay and timeRotate need to be tuned together.
    Extensions::StartDelayMethod(this, kUprightDelay, [this, target] {
        for (const vel::Ref<RewardItem>& slot : _rewardItems)
            if (RewardItem* item = slot.get()) item->transform().set_localEulerAngles({0, 0, -(target.z + kFullTurnsDegrees)});
    });
}

void Spin::SpinToTarget() {
    RotateSpin(spinTarget, nullptr);
    UpdateRotationReward(spinTarget);
}
