/*
 * Plays a result mark's clip and finishes the showing when CompleteAppear is called by name at the
 * clip's end. A success mark then reports the win, using the level and retry count stored by
 * SetReport or, without them, the current ones. Either mark clears the stored report and
 * deactivates its object.
 */
#include "levels/ResultAppear.h"

#include "analytics/BaseTracking.h"
#include "analytics/TrackingHelper.h"
#include "analytics/VelmoraEventName.h"
#include "frame/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/scene/Animator.h"
#include "screens/DisplayOptions.h"

VEL_REGISTER_COMPONENT(ResultAppear);

void ResultAppear::Methods(vel::MethodVisitor& m) {
    m("CompleteAppear", [this] { CompleteAppear(); });
}

void ResultAppear::PlayAppear() {
    auto* animator = gameObject().GetComponent<vel::Animator>();
    if (!animator) {
        vel::Log::Errorf("{}: no vel.Animator to play '{}'; the mark stays until hidden", Describe(), kAppearClip);
        return;
    }
    // A template without the calm clip still shows its mark (Play names the missing clip).
    if (DisplayOptions::CalmMotion() && animator->Play(kCalmAppearClip)) return;
    animator->Play(kAppearClip);
}

void ResultAppear::CompleteAppear() {
    if (result == Result::True) {
        // These are the fallback values: the level stays 0 when there is neither a stored report
        // nor player data.
        Report report{0, TrackingHelper::countRetry()};
        if (report_) {
            report = *report_;
        } else if (GameManager* game = GameManager::Instance(); game && game->dataCreatePlayer) {
            report.level = game->dataCreatePlayer->currentLevel;
        }
        BaseTracking* tracking = BaseTracking::Instance();
        if (FirebaseTrackingBase* reporter = tracking ? tracking->firebase() : nullptr) {
            reporter->EventLevelCheck(VelmoraEventName::LEVEL_WIN, report.level, report.retry);
            reporter->EventLevelEnd(report.level, report.retry, "win");
            reporter->SetProperty_BestLevel(report.level);
        }
    }
    // Cleared for the failure mark as well, so that a later showing without its own SetReport
    // cannot name this one's level.
    report_.reset();
    gameObject().SetActive(false);
}
