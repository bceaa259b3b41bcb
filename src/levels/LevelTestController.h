#pragma once
// The test level: one character ("hulk", on the interface layer) and two buttons. The win button
// makes the hulk run, come to the front and grow, then shows the success mark on him; the fail
// button shows the failure mark at the object it names.
#include <string>

#include "frame/LevelBaseController.h"
#include "platform/core/ReactiveTimers.h"
#include "platform/core/Ref.h"
#include "platform/scene/SkeletonGraphic.h"

class LevelTestController : public LevelBaseController {
public:
    static constexpr float kGrowScale = 1.5f;
    static constexpr float kGrowSeconds = 1;

    vel::Ref<vel::SkeletonGraphic> hulk;
    /// Seconds of real time before the hulk is drawn over his siblings.
    float timeSetLastSibling = 0.5f;

    void ClickFail(vel::Transform* targetTransform);
    void ClickHulk();

    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;
};
