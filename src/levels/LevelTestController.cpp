/*
 * Runs the two outcomes of a simple level, each started by a method that scene buttons can call by
 * name. Winning starts a run animation, a timer and a growth tween together, and the end of the
 * growth shows the success mark. Failing shows its mark at once.
 */
#include "levels/LevelTestController.h"

#include "frame/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/tween/Tween.h"

VEL_REGISTER_COMPONENT(LevelTestController);

void LevelTestController::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("hulk", hulk)("timeSetLastSibling", timeSetLastSibling);
}

void LevelTestController::Methods(vel::MethodVisitor& m) {
    LevelBaseController::Methods(m);
    m("ClickHulk", [this] { ClickHulk(); });
    // An empty argument puts the mark at the level manager's centre; otherwise the argument is a
    // path that Target resolves.
    m("ClickFail", [this](const vel::MethodArg& arg) {
        std::string path = vel::ArgText(arg);
        ClickFail(path.empty() ? LevelManager::Instance().Center() : Target(path));
    });
}

void LevelTestController::ClickFail(vel::Transform* targetTransform) {
    LevelManager::Instance().ShowResult(targetTransform, Result::False);
}

// The timer and the tween start together and do not wait for each other. At normal speed the
// default delay of 0.5 brings him to the front halfway through the 1-second growth.
void LevelTestController::ClickHulk() {
    if (!hulk) {
        vel::Log::Errorf("{}: field 'hulk' is not set", Describe());
        return;
    }
    hulk->state().SetAnimation(0, "Run", true);
    // Both callbacks run later, when the hulk may already be destroyed. They hold this reference
    // and ask it again for the live object instead of keeping a raw pointer.
    vel::Ref<vel::SkeletonGraphic> runner = hulk;
    vel::Observable::Timer(timeSetLastSibling, [runner] {
        if (vel::SkeletonGraphic* live = runner.get()) live->transform().SetAsLastSibling();
    }).AddTo(*this);
    vel::DOScale(hulk->transform(), kGrowScale, kGrowSeconds).OnComplete([runner] {
        if (vel::SkeletonGraphic* live = runner.get())
            LevelManager::Instance().ShowResult(&live->transform(), Result::True);
    });
}
