#pragma once
// Level 10, falling pots: two flower pots teeter on a balcony over the couple; a stroke drawn over
// their heads catches one pot, the other smashes on the pavement, and the couple walks off.
#include "frame/LevelBaseController.h"
#include "levels/ColliderTrigger.h"
#include "levels/LinesDrawer.h"
#include "levels/MCController.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SkeletonAnimation.h"

class Level10Controller : public LevelBaseController {
public:
    static constexpr float kPotsAppearDelay = 3;  // after the fade reaches black
    static constexpr float kWalkDelay = 3;
    static constexpr float kWalkSeconds = 3;

    vel::Ref<vel::GameObject> GameScreen;
    vel::Ref<vel::GameObject> mainCharacter;
    vel::Ref<MCController> mcController;
    vel::AssetPath boyNgheoCharacterPrefab;
    vel::AssetPath boyGiauCharacterPrefab;
    vel::Ref<vel::GameObject> boyChacracter;
    vel::Ref<vel::SkeletonAnimation> boyAnim;
    vel::Ref<vel::Rigidbody2D> potsMove;
    vel::Ref<ColliderTrigger> potsMoveCollider;
    vel::Ref<vel::Rigidbody2D> pots;
    vel::Ref<ColliderTrigger> potsCollider;
    vel::Ref<LinesDrawer> lineDrawner;
    vel::Ref<vel::GameObject> chatBubble;
    vel::Ref<vel::GameObject> hintObject;
    /// Shown where the second pot breaks.
    vel::Ref<vel::GameObject> potsShards;
    vel::AssetPath potsCreakSound, fallWhistleSound, potThudSound, potSmashSound, footStepSound;

    void Start() override;
    void Step1();
    void Step2();
    void Step3();

    void Fields(vel::FieldVisitor& f) override;

private:
    void PotsFall();
    void CatchPot();
    void BreakPot();

    bool step3Started_ = false;
};
