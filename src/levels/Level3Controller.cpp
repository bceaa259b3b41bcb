/*
 * Plays a timed scene of a couple being caught, then offers two boxes, of which one loses and the
 * other wins. Start() sets the figures up, Step1() runs the scene and Step2() shows the boxes and
 * opens input. Update() sends a tap to Step3(), the losing slap, or to Step4(), the winning call.
 * Both branches close input first and then run on timers counted from their start, mixed with
 * walks whose end triggers the next action, so delays and walk lengths have to be changed
 * together.
 */
#include "levels/Level3Controller.h"

#include "frame/LevelManager.h"
#include "levels/LevelScript.h"
#include "levels/MCController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/scene/SkeletonAnimation.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/tween/Tween.h"

VEL_REGISTER_COMPONENT(Level3Controller);

namespace {

constexpr vel::Vector3 kHeroinePosition{0, -2.79f, 0};
constexpr float kHeroineScale = 0.17f;
constexpr float kBoyRunToX = 8, kBoyRunSeconds = 1.5f;
constexpr float kSlapAtX = 0.27f, kWalkUpSeconds = 0.5f;
constexpr float kFriendsToX = 0.2f, kFriendsRunSeconds = 2;
constexpr float kLeaveToX = -9, kLeaveSeconds = 2.5f;

}  // namespace

void Level3Controller::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("GameScreen", GameScreen)("boy1", boy1)("boy1Anim", boy1Anim)("girl1", girl1)("girl1Anim", girl1Anim);
    f("boxSlap", boxSlap)("boxMobile", boxMobile)("mcController", mcController)("MCObject", MCObject);
    f("fight_MCvsGirl", fight_MCvsGirl)("fight_QCvsGirl", fight_QCvsGirl)("QC_Boy", QC_Boy)("QC_Girl", QC_Girl);
    f("kissSound", kissSound)("surpiseSound", surpiseSound)("maleRunSound", maleRunSound)("maleBreathSound", maleBreathSound);
    f("womanSmirkSound", womanSmirkSound)("clickSound", clickSound)("SlapSound", SlapSound)("FightingSound", FightingSound);
    f("dialUpSound", dialUpSound)("runSound", runSound)("crySound", crySound)("womanLaughingSound", womanLaughingSound);
    f("hintObject", hintObject);
}

// Does nothing when the figure is unset or its skeleton is not valid, so callers need no check of
// their own.
void Level3Controller::Animate(const vel::Ref<vel::SkeletonAnimation>& figure, const char* animation, bool loop) {
    if (vel::SkeletonAnimation* s = figure.get(); s && s->valid()) s->state().SetAnimation(0, animation, loop);
}

// Looks for the skeleton on the object itself first and then among its children. If there is none,
// an empty reference goes to the other overload, which ignores it.
void Level3Controller::Animate(const vel::Ref<vel::GameObject>& figure, const char* animation, bool loop) {
    vel::GameObject* o = figure.get();
    if (!o) return;
    auto* s = o->GetComponent<vel::SkeletonAnimation>();
    if (!s) s = o->GetComponentInChildren<vel::SkeletonAnimation>(true);
    Animate(vel::Ref<vel::SkeletonAnimation>(s), animation, loop);
}

// The steps use the checked objects without testing them again, so nothing may be scheduled when
// one is missing. The two fight objects are not part of the check.
void Level3Controller::Start() {
    if (!LevelScript::Check(*this, {{"GameScreen", bool(GameScreen)}, {"boy1", bool(boy1)}, {"boy1Anim", bool(boy1Anim)},
                                    {"girl1", bool(girl1)}, {"girl1Anim", bool(girl1Anim)}, {"boxSlap", bool(boxSlap)},
                                    {"boxMobile", bool(boxMobile)}, {"MCObject", bool(MCObject)}, {"QC_Boy", bool(QC_Boy)},
                                    {"QC_Girl", bool(QC_Girl)}}))
        return;
    // She faces the couple even when the level restarts during her walk away.
    mcController = vel::Ref<MCController>(
        LevelScript::TakeHeroine(*this, MCObject, kHeroinePosition, kHeroineScale, LevelScript::kFaceRight));
    if (MCController* heroine = mcController.get()) {
        heroine->setEmotionSkin("Emotions/Angry");
        heroine->PlayAnimation("Idle", true);
    }
    Animate(boy1Anim, "Idle_Kiss", true);
    Animate(girl1Anim, "Idle_Kiss", true);
    LevelScript::Hide(GameScreen);
    LevelScript::Hide(hintObject);
    LevelScript::StopAllSounds();
    Step1();
}

// Delays count from this call. The boy starts running at 4.5 s and needs 1.5 s, so he reaches x =
// 8 at 6 s, just when the next callback stops his running and breathing loops. The boxes follow at
// 8 s.
void Level3Controller::Step1() {
    vel::Log::Info("Step 1");
    LevelScript::Hide(boxSlap);
    LevelScript::Hide(boxMobile);
    LevelScript::Fade(*this, [this] {
        LevelScript::Play(kissSound, true);
        LevelScript::Show(GameScreen);
    });
    LevelScript::After(*this, 4, [this] {
        LevelScript::StopAllSounds();
        LevelScript::Play(surpiseSound);
    });
    LevelScript::After(*this, 4.5f, [this] {
        LevelScript::Play(maleRunSound, true);
        LevelScript::Play(maleBreathSound, true);
        // The turn goes to the skeleton's transform while the walk below moves boy1, so facing and
        // position are handled apart.
        boy1Anim->transform().set_localEulerAngles(LevelScript::kFaceRight);
        Animate(boy1Anim, "Run", true);
        vel::Tween::MoveX(boy1->transform(), kBoyRunToX, kBoyRunSeconds);
    });
    LevelScript::After(*this, 6, [this] {
        LevelScript::StopAllSounds();
        LevelScript::Play(womanSmirkSound, true);
        girl1Anim->transform().set_localEulerAngles(LevelScript::kFaceLeft);
        Animate(girl1Anim, "Idle_Challenge", true);
    });
    LevelScript::After(*this, 8, [this] { Step2(); });
}

// The only place that opens input; both branches close it again and neither returns here.
void Level3Controller::Step2() {
    vel::Log::Info("Step 2");
    isPlayable = true;
    LevelScript::Show(hintObject);
    LevelScript::Show(boxSlap);
    LevelScript::Show(boxMobile);
}

void Level3Controller::Update() {
    // The choice is made on the release, and only by a press that began outside the interface.
    if (!isPlayable || !LevelScript::ReleasedInWorld()) return;
    // Hidden on the first release outside the interface, even when it hits nothing. A miss leaves
    // the choice open.
    LevelScript::Hide(hintObject);
    vel::GameObject* tapped = LevelScript::Tapped();
    if (!tapped) return;
    if (tapped == boxSlap.get()) {
        vel::Log::Info("Select Slap!");
        Step3();
    } else if (tapped == boxMobile.get()) {
        vel::Log::Info("Select Mobile!");
        Step4();
    }
}

// The losing branch. She starts at 0.5 s and walks for 0.5 s, so the slap lands at about 1 s and
// has half a second before the fight replaces her at 1.5 s. The fight lasts until 4 s and the
// result comes at 6 s.
void Level3Controller::Step3() {
    LevelScript::StopAllSounds();
    LevelScript::Play(clickSound);
    // Closed before anything is scheduled, so a second tap cannot start the other branch beside
    // this one.
    isPlayable = false;
    LevelScript::Hide(boxSlap);
    LevelScript::Hide(boxMobile);
    LevelScript::After(*this, 0.5f, [this] {
        if (mcController) {
            mcController->setShooesSkin("Shoes/Shoes_Default_Walk");
            mcController->PlayAnimation("Walk", true);
        }
        vel::Tween::MoveX(MCObject->transform(), kSlapAtX, kWalkUpSeconds).OnComplete(LevelScript::Bound(*this, [this] {
            LevelScript::Play(SlapSound);
            if (mcController) {
                mcController->PlayAnimation("Slap", true);
                mcController->setShooesSkin("Shoes/Shoes_Default_Idle");
            }
        }));
    });
    LevelScript::After(*this, 1.5f, [this] {
        LevelScript::Play(FightingSound, true);
        // Both figures give way to one fight object. They must be hidden together with its
        // appearance, or they would be seen twice.
        LevelScript::Hide(MCObject);
        LevelScript::Hide(girl1);
        LevelScript::Show(fight_MCvsGirl);
    });
    LevelScript::After(*this, 4, [this] {
        LevelScript::StopAllSounds();
        LevelScript::Play(crySound, true);
        LevelScript::Hide(fight_MCvsGirl);
        LevelScript::Show(MCObject);
        // Set as she reappears, so she comes out of the fight already hurt and not still in the
        // slap.
        if (mcController) {
            mcController->setEmotionSkin("Emotions/Get_Hurt");
            mcController->PlayAnimation("Get_Hurt", true);
        }
        LevelScript::Show(girl1);
    });
    LevelScript::After(*this, 6, [] { LevelManager::Instance().ShowResult(LevelManager::Instance().Center(), Result::False); });
}

// The winning branch. The call starts at 0.5 s, the dial tone at 1 s and the two friends at 2 s.
// Their run takes 2 s, so the fight starts at about 4 s. She leaves at 6 s, and after 2.5 s of
// walking the result comes at about 8.5 s.
void Level3Controller::Step4() {
    isPlayable = false;
    LevelScript::StopAllSounds();
    LevelScript::Play(clickSound);
    LevelScript::Hide(boxSlap);
    LevelScript::Hide(boxMobile);
    LevelScript::After(*this, 0.5f, [this] {
        if (mcController) {
            mcController->addEmotionSkin("Emotions/Cry");
            mcController->PlayAnimation("Call", false);
        }
    });
    LevelScript::After(*this, 1, [this] { LevelScript::Play(dialUpSound); });
    LevelScript::After(*this, 2, [this] {
        LevelScript::Play(runSound, true);
        if (mcController) mcController->PlayAnimation("Idle", true);
        Animate(QC_Boy, "Run", true);
        Animate(QC_Girl, "Run", true);
        // Only this callback changes the sounds and her face. The run loop belongs to both
        // friends, who share target and duration and so arrive together.
        vel::Tween::MoveX(QC_Boy->transform(), kFriendsToX, kFriendsRunSeconds).OnComplete(LevelScript::Bound(*this, [this] {
            LevelScript::StopAllSounds();
            LevelScript::Play(FightingSound, true);
            LevelScript::Hide(QC_Boy);
            LevelScript::Show(fight_QCvsGirl);
            if (mcController) mcController->setEmotionSkin("Emotions/Smile");
        }));
        // Shows the same fight object as the boy's callback. The order of the two does not matter:
        // both friends end up hidden and the fight visible.
        vel::Tween::MoveX(QC_Girl->transform(), kFriendsToX, kFriendsRunSeconds).OnComplete(LevelScript::Bound(*this, [this] {
            LevelScript::Hide(QC_Girl);
            LevelScript::Show(fight_QCvsGirl);
        }));
    });
    // Two seconds after the fight began. Its loop is not stopped here, so the laughter plays over
    // it.
    LevelScript::After(*this, 6, [this] {
        LevelScript::Play(womanLaughingSound, true);
        if (mcController) {
            mcController->setShooesSkin("Shoes/Shoes_Default_Walk");
            mcController->PlayAnimation("Walk_Smile", true);
            // Turned after the animation is set and before the walk to x = -9, so she faces the
            // way she goes.
            mcController->transform().set_localEulerAngles(LevelScript::kFaceLeft);
        }
        // The win waits for the end of the walk and not for a timer, so she has finished leaving
        // before the result appears.
        vel::Tween::MoveX(MCObject->transform(), kLeaveToX, kLeaveSeconds).OnComplete(LevelScript::Bound(*this, [this] {
            LevelManager::Instance().ShowResult(&GameScreen->transform(), Result::True);
        }));
    });
}
