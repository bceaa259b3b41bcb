#pragma once
// Level 6, the dog: a man laughs at the heroine on a night street; the player picks up the sleepy
// dog in the corner (it wakes and barks while held) and drops it on him, and it chases him off.
// A dog dropped anywhere else falls asleep again where it lies.
#include "frame/LevelBaseController.h"
#include "levels/MCController.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/scene/SkeletonAnimation.h"

class Level6Controller : public LevelBaseController {
public:
    /// Where a dropped dog reaches the man, in world units: kZoneMinX <= x < kZoneMaxX and
    /// kZoneMinY < y < kZoneMaxY.
    static constexpr float kZoneMinX = 0.2f, kZoneMaxX = 5.2f, kZoneMinY = -4.4f, kZoneMaxY = 3.5f;
    static constexpr float kDragZ = -5;

    vel::Ref<vel::GameObject> GameScreen;
    vel::Ref<vel::GameObject> MC;
    vel::Ref<vel::GameObject> NPC;
    vel::Ref<vel::GameObject> MCTalk, NPCTalk;
    vel::Ref<MCController> mcController;
    vel::Ref<vel::SkeletonAnimation> npcAnim;
    vel::Ref<vel::GameObject> Dog;
    vel::Ref<vel::GameObject> DogAnim;
    bool isPressed = false;
    vel::AssetPath footstepSound, maleStepSound, maleLaughSound, dogSound, dogSound2, dogSound3, dogSound4, girlSmirk;
    vel::Ref<vel::GameObject> hintObject;

    void Start() override;
    void Update() override;
    void Step1();
    void Step2();
    /// The chase and the win; runs once, however many ways the level is solved on one frame.
    void Step3();

    /// The drop zone's rule, in world units.
    static bool InDropZone(vel::Vector3 world);

    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void PickUpDog();
    void DropDog();
    /// The still picture of the sleeping dog: every sprite renderer of `Dog` outside `DogAnim`.
    void ShowStillDog(bool visible);
    void NpcAnimation(const char* name);
    /// Once the man is gone: she smirks and walks off, and the level is won.
    void WalkOff();

    bool chaseStarted_ = false;
};
