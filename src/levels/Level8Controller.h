#pragma once
// Level 8, the rival: the couple walks in hand in hand, a rival girl struts up and taunts them,
// and a spider drops on its web. Dragged onto the rival, it clings to her and she runs off screaming.
#include "frame/LevelBaseController.h"
#include "levels/MCController.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/SkeletonAnimation.h"

class Level8Controller : public LevelBaseController {
public:
    /// Where a dropped spider counts, in its parent's coordinates: x from kDropMinX (counted) to
    /// kDropMaxX (not counted), y strictly between kDropMinY and kDropMaxY.
    static constexpr float kDropMinX = 6.4f, kDropMaxX = 8.5f, kDropMinY = -11.7f, kDropMaxY = -4.6f;
    static bool InDropZone(vel::Vector3 local) {
        return local.y > kDropMinY && local.y < kDropMaxY && local.x >= kDropMinX && local.x < kDropMaxX;
    }

    vel::Ref<vel::GameObject> GameScreen;
    vel::Ref<vel::GameObject> mainCharacter;
    vel::Ref<MCController> mcController;
    vel::Ref<vel::GameObject> mcTalk;
    vel::AssetPath boyNgheoCharacterPrefab, boyGiauCharacterPrefab;
    vel::Ref<vel::GameObject> boyChacracter;
    vel::Ref<vel::SkeletonAnimation> boyAnim;
    vel::Ref<vel::GameObject> girlCharacter;
    vel::Ref<vel::SkeletonAnimation> girlAnim;
    vel::Ref<vel::GameObject> girlTalk;
    vel::Ref<vel::GameObject> spiderWeb;
    vel::Ref<vel::GameObject> spider;
    vel::AssetPath footstep, helloSound, girlAngry, spiderAppear, spiderEffectSound, girlFear, girlRun, girlMmirk;
    vel::Ref<vel::GameObject> hintObject;
    bool isPressed = false;

    void Step1();
    void Step2();
    void Step3();

    void Start() override;
    void Update() override;
    void Fields(vel::FieldVisitor& f) override;
};
