#pragma once
// Level 11, the hidden key: locked in a room, the boy searches in vain; the key lies under the
// carpet. Dragging the carpet aside and tapping the key opens the door, and the couple walks
// out behind the door frame.
#include "frame/LevelBaseController.h"
#include "levels/MCController.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/scene/SkeletonAnimation.h"

class Level11Controller : public LevelBaseController {
public:
    static constexpr float kSearchDelay = 2;
    static constexpr float kCarpetZ = -10;
    static constexpr float kWalkSeconds = 1;

    vel::Ref<vel::GameObject> GameScreen;
    vel::Ref<vel::GameObject> mainCharacter;
    vel::Ref<MCController> mcController;
    vel::AssetPath boyNgheoCharacterPrefab;
    vel::AssetPath boyGiauCharacterPrefab;
    vel::Ref<vel::GameObject> boyChacracter;
    vel::Ref<vel::SkeletonAnimation> boyAnim;
    vel::Ref<vel::GameObject> bubbleChat;
    vel::Ref<vel::GameObject> carpet;
    vel::Ref<vel::GameObject> key;
    vel::Ref<vel::GameObject> openDoor;
    vel::Ref<vel::GameObject> hintObject;
    bool isPressed = false;
    vel::AssetPath rummageSound, gaspSound, carpetSound, keySound, doorSound, footStepSound;

    void Start() override;
    void Update() override;
    void Step1();
    void Step2();
    void Step3();

    void Fields(vel::FieldVisitor& f) override;

private:
    void Search();
    void WalkOut(vel::Transform& walker, vel::SkeletonAnimation& renderer, bool turnRight, std::function<void()> done);
};
