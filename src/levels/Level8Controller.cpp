/*
 * Runs a timed walk-in, then a drag-and-drop puzzle, then a timed ending. Start places the boy
 * picked through ChosenBoy and the heroine, and Step1 moves the three figures and hands over to
 * Step2, which opens input. Update carries the spider with the pointer while isPressed is set and
 * calls Step3 when it is released inside InDropZone. Step3 closes input, ties the spider to the
 * rival and schedules her flight and the win.
 */
#include "levels/Level8Controller.h"

#include "frame/LevelManager.h"
#include "levels/ChosenBoy.h"
#include "levels/LevelScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UiSystem.h"

VEL_REGISTER_COMPONENT(Level8Controller);

namespace {

constexpr vel::Vector3 kHeroinePosition{0.22f, -3.36f, 0};
constexpr float kHeroineScale = 0.2f;
constexpr float kBoyStopX = -1.46f, kHeroineStopX = -3.45f, kCoupleWalkSeconds = 2;
constexpr float kRivalStopX = -7.38f, kRivalWalkSeconds = 1.5f;
// 15 units further left than her stop at -7.38, covered in 2.5 seconds, or 6 units a second on
// average.
constexpr float kRivalFleeX = -22.38f, kRivalFleeSeconds = 2.5f;
constexpr float kDraggedZ = -10;
constexpr vel::Vector3 kSpiderOnRival{11.46f, 4.52f, -9};

void Animate(const vel::Ref<vel::SkeletonAnimation>& figure, const char* animation, bool loop) {
    if (vel::SkeletonAnimation* s = figure.get()) s->state().SetAnimation(0, animation, loop);
}

}  // namespace

void Level8Controller::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("GameScreen", GameScreen)("mainCharacter", mainCharacter)("mcController", mcController)("mcTalk", mcTalk);
    f("boyNgheoCharacterPrefab", boyNgheoCharacterPrefab)("boyGiauCharacterPrefab", boyGiauCharacterPrefab);
    f("boyChacracter", boyChacracter)("boyAnim", boyAnim)("girlCharacter", girlCharacter)("girlAnim", girlAnim);
    f("girlTalk", girlTalk)("spiderWeb", spiderWeb)("spider", spider)("footstep", footstep)("helloSound", helloSound);
    f("girlAngry", girlAngry)("spiderAppear", spiderAppear)("spiderEffectSound", spiderEffectSound)("girlFear", girlFear);
    f("girlRun", girlRun)("girlMmirk", girlMmirk)("hintObject", hintObject)("isPressed", isPressed);
}

void Level8Controller::Start() {
    if (!LevelScript::Check(*this, {{"GameScreen", bool(GameScreen)}, {"mainCharacter", bool(mainCharacter)},
                                    {"boyChacracter", bool(boyChacracter)}, {"girlCharacter", bool(girlCharacter)},
                                    {"spider", bool(spider)}}))
        return;
    LevelScript::StopAllSounds();
    // The boy is placed under boyChacracter, so Step1 moves that parent and he is carried along,
    // while animations go to boyAnim.
    boyAnim = vel::Ref<vel::SkeletonAnimation>(ChosenBoy::Place(boyNgheoCharacterPrefab, boyGiauCharacterPrefab,
                                                                boyChacracter->transform(), {0, 0, 0}, Describe()));
    Animate(boyAnim, "Idle", true);
    mcController = vel::Ref<MCController>(
        LevelScript::TakeHeroine(*this, mainCharacter, kHeroinePosition, kHeroineScale, LevelScript::kFaceRight));
    LevelScript::Hide(spiderWeb);
    LevelScript::Hide(GameScreen);
    LevelScript::Hide(hintObject);
    Step1();
}

void Level8Controller::Step1() {
    vel::Log::Info("Step 1");
    LevelScript::Play(footstep, true);
    LevelScript::Fade(*this, [this] {
        if (MCController* heroine = mcController.get()) {
            heroine->setClothesSkin("Clothes/Night_Club_Dress");
            heroine->setShooesSkin("Shoes/High_Heels_Walk");
            heroine->PlayAnimation("Walk_Hold_Hand", true);
        }
        Animate(boyAnim, "Walk_Hold_Hand", true);
        Animate(girlAnim, "Walk", true);
        LevelScript::Hide(girlTalk);
        LevelScript::Show(GameScreen);
        // Nested in the fade callback, so this delay counts from the moment the scene is shown.
        // The later ones count from the call of Step1.
        LevelScript::After(*this, 1, [this] {
            LevelScript::StopAllSounds();
            LevelScript::Play(helloSound);
        });
    });
    vel::Tween::MoveX(boyChacracter->transform(), kBoyStopX, kCoupleWalkSeconds)
        .OnComplete(LevelScript::Bound(*this, [this] { Animate(boyAnim, "Idle", true); }));
    vel::Tween::MoveX(mainCharacter->transform(), kHeroineStopX, kCoupleWalkSeconds).OnComplete(LevelScript::Bound(*this, [this] {
        if (MCController* heroine = mcController.get()) {
            heroine->setShooesSkin("Shoes/High_Heels_Idle");
            heroine->PlayAnimation("Idle", true);
        }
    }));
    vel::Tween::MoveX(girlCharacter->transform(), kRivalStopX, kRivalWalkSeconds)
        .OnComplete(LevelScript::Bound(*this, [this] { Animate(girlAnim, "Idle", true); }));
    LevelScript::After(*this, 2, [this] {
        LevelScript::Play(girlAngry);
        LevelScript::Show(girlTalk);
        if (MCController* heroine = mcController.get()) heroine->setEmotionSkin("Emotions/Angry");
    });
    LevelScript::After(*this, 5, [this] {
        LevelScript::Hide(girlTalk);
        LevelScript::Show(mcTalk);
        Step2();
    });
}

void Level8Controller::Step2() {
    // Until this is set Update ignores the pointer, so the spider cannot be grabbed during the
    // walk-in.
    isPlayable = true;
    LevelScript::Show(spiderWeb);
    LevelScript::Show(hintObject);
    LevelScript::Play(spiderAppear);
}

void Level8Controller::Update() {
    if (!isPlayable) return;
    vel::Input& input = vel::Input::current();
    // Presses meant for the interface neither pick the spider up nor drop it.
    if (vel::UiSystem::Current().PressBeganOnUi()) return;
    if (input.GetMouseButtonDown()) {
        // Any press in the scene removes the hint, even one that misses the spider.
        LevelScript::Hide(hintObject);
        // Only a press that starts on the spider begins a drag. Sliding onto it with the finger
        // already down does not.
        if (LevelScript::Tapped() == spider.get()) isPressed = true;
    }
    if (input.GetMouseButton() && isPressed) {
        vel::Vector2 world = LevelScript::PointerWorld();
        // The pointer gives only x and y; z is fixed for as long as the spider is dragged.
        spider->transform().set_position({world.x, world.y, kDraggedZ});
    }
    if (input.GetMouseButtonUp()) {
        // The flag is remembered and then cleared, so every release ends the drag. After a miss
        // the spider stays where it was let go and can be picked up again.
        bool dropped = isPressed;
        isPressed = false;
        // Dragging sets a world position, but the zone is measured in the coordinates of the
        // spider's parent, hence localPosition. A drop at local (7, -8) counts, one at (8.5, -8)
        // does not, as the right edge is excluded.
        if (dropped && InDropZone(spider->transform().localPosition())) Step3();
    }
}

void Level8Controller::Step3() {
    // Stops Update from handling input, so a second drop cannot start the ending again.
    isPlayable = false;
    LevelScript::Hide(mcTalk);
    vel::Log::Info("--Step 3");
    LevelScript::Play(spiderEffectSound);
    // The new parent has to be set first, because kSpiderOnRival is relative to the rival. As her
    // child the spider then follows her flight without a tween of its own.
    spider->transform().SetParent(&girlCharacter->transform(), true);
    spider->transform().set_localPosition(kSpiderOnRival);
    LevelScript::After(*this, 1, [this] {
        LevelScript::Play(girlFear, true);
        LevelScript::Play(girlRun, true);
        Animate(girlAnim, "Runaway", true);
        if (MCController* heroine = mcController.get()) heroine->setEmotionSkin("Emotions/Smile");
        LevelScript::Play(girlMmirk, true);
        vel::Tween::MoveX(girlCharacter->transform(), kRivalFleeX, kRivalFleeSeconds)
            .OnComplete(LevelScript::Bound(*this, [this] { Animate(girlAnim, "Idle", true); }));
    });
    // She starts to run at 1 and needs 2.5, so she is gone at about 3.5, well before the result.
    LevelScript::After(*this, 5, [this] { LevelManager::Instance().ShowResult(&GameScreen->transform(), Result::True); });
}
