/*
 * Runs the falling-pots level as a chain of steps that hand over to one another through timers and
 * callbacks. Start places the couple while the screen is hidden, Step1 shows the scene and then
 * the danger, and Step2 opens play by connecting the drawer and both pots' contact triggers. From
 * there physics drives it: a finished stroke releases the pots, a contact of pots leads through
 * CatchPot to Step3, and a contact of potsMove only breaks that pot. Step3 closes play, walks the
 * couple off and reports success.
 */
#include "levels/Level10Controller.h"

#include "frame/LevelManager.h"
#include "levels/ChosenBoy.h"
#include "levels/LevelScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/tween/Tween.h"
#include "util/BoundAction.h"

VEL_REGISTER_COMPONENT(Level10Controller);

namespace {
constexpr vel::Vector3 kHeroinePosition{0.22f, -3.36f, 0};
constexpr float kHeroineScale = 0.2f;
// Used with LocalMove, so it is measured from each walker's own parent.
constexpr vel::Vector3 kWalkOffTo{-10.64f, -4.63f, 1};
}  // namespace

void Level10Controller::Start() {
    LevelScript::StopAllSounds();
    // The result may be null. Later uses of boyAnim check for that, and the level then plays
    // through with the heroine alone.
    boyAnim = ChosenBoy::Place(boyNgheoCharacterPrefab, boyGiauCharacterPrefab, boyChacracter->transform(),
                               LevelScript::kFaceLeft, Describe());
    if (boyAnim) boyAnim->sortingOrder = 5;
    hintObject->SetActive(false);
    mcController =
        LevelScript::TakeHeroine(*this, mainCharacter, kHeroinePosition, kHeroineScale, LevelScript::kFaceRight);
    mcController->mcAnimation->sortingOrder = 4;
    GameScreen->SetActive(false);
    lineDrawner->gameObject().SetActive(false);
    Step1();
}

void Level10Controller::Step1() {
    vel::Log::Info("Step 1");
    LevelScript::Fade(*this, [this] {
        mcController->setClothesSkin("Clothes/Night_Club_Dress");
        mcController->setShooesSkin("Shoes/High_Heels_Idle");
        mcController->setEmotionSkin("Emotions/Smile");
        mcController->PlayAnimation("Idle_2", true);
        if (boyAnim) boyAnim->state().SetAnimation(0, "Idle", true);
        mcController->transform().set_localEulerAngles(LevelScript::kFaceLeft);
        GameScreen->SetActive(true);
        // This delay starts inside the fade's callback, so it counts from the moment the scene is
        // shown, not from the start of the level.
        LevelScript::After(*this, kPotsAppearDelay, [this] {
            pots->gameObject().SetActive(true);
            potsMove->gameObject().SetActive(true);
            chatBubble->SetActive(true);
            LevelScript::Play(potsCreakSound, true);
            mcController->setEmotionSkin("Emotions/Shock");
            mcController->PlayAnimation("Shock", true);
            if (boyAnim) boyAnim->state().SetAnimation(0, "Scared", true);
            Step2();
        });
    });
}

void Level10Controller::Step2() {
    isPlayable = true;
    hintObject->SetActive(true);
    lineDrawner->gameObject().SetActive(true);
    // The contact callbacks are set only now; a contact that begins earlier finds them empty and
    // has no effect.
    potsMoveCollider->collisionCallback = BoundAction::To(*this, [this] { BreakPot(); });
    potsCollider->collisionCallback = BoundAction::To(*this, [this] { CatchPot(); });
    lineDrawner->SetDrawCallback({}, BoundAction::To(*this, [this] { PotsFall(); }));
}

void Level10Controller::PotsFall() {
    // Both pots are released by every finished stroke, the caught one included.
    bool first = pots->isKinematic() || potsMove->isKinematic();
    pots->set_isKinematic(false);
    potsMove->set_isKinematic(false);
    if (first && isPlayable) {
        LevelScript::Stop(potsCreakSound);
        LevelScript::Play(fallWhistleSound, false);
    }
}

// Freezes the pot where it touched: kinematic stops gravity, zero velocity stops the fall it
// already had, and the disabled collider prevents new contacts. These steps can be repeated
// without harm, so they come before the guard; the sound and Step3 must happen once and come after
// it.
void Level10Controller::CatchPot() {
    pots->set_isKinematic(true);
    pots->set_velocity({0, 0});
    if (auto* collider = pots->gameObject().GetComponent<vel::Collider2D>()) collider->set_enabled(false);
    chatBubble->SetActive(false);
    // Two contacts begun in one physics step would both arrive here.
    if (step3Started_) return;
    LevelScript::Play(potThudSound, false);
    Step3();
}

// Breaking this pot neither ends play nor counts as a mistake, and it may come before or after the
// catch. The shards take the pot's x and y but keep their own z, so their depth in the scene does
// not change.
void Level10Controller::BreakPot() {
    vel::GameObject& pot = potsMove->gameObject();
    if (potsShards) {
        vel::Vector3 at = pot.transform().position();
        potsShards->transform().set_position({at.x, at.y, potsShards->transform().position().z});
        potsShards->SetActive(true);
    }
    pot.SetActive(false);
    LevelScript::Play(potSmashSound, false);
}

void Level10Controller::Step3() {
    // Set before anything else, so that a second contact cannot schedule a second walk and a
    // second result.
    step3Started_ = true;
    isPlayable = false;
    hintObject->SetActive(false);
    mcController->setEmotionSkin("Emotions/Smile");
    mcController->PlayAnimation("Idle_2", true);
    if (boyAnim) boyAnim->state().SetAnimation(0, "Idle", true);
    LevelScript::After(*this, kWalkDelay, [this] {
        mcController->setShooesSkin("Shoes/High_Heels_Walk");
        mcController->PlayAnimation("Walk_Hold_Hand", true);
        LevelScript::Play(footStepSound, true);
        if (boyAnim) {
            boyAnim->state().SetAnimation(0, "Walk_Hold_Hand", true);
            vel::Tween::LocalMove(boyAnim->transform(), kWalkOffTo, kWalkSeconds);
        }
        // The result hangs on the heroine's move because the boy may be missing. Both moves take
        // the same time, so he has arrived too: 3 seconds of waiting and 3 of walking put the
        // result about 6 seconds after the catch.
        vel::Tween::LocalMove(mcController->transform(), kWalkOffTo, kWalkSeconds)
            .OnComplete(BoundAction::To(*this, [this] {
                LevelManager::Instance().ShowResult(&GameScreen->transform(), Result::True);
            }));
    });
}

void Level10Controller::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("GameScreen", GameScreen)("mainCharacter", mainCharacter)("mcController", mcController);
    f("boyNgheoCharacterPrefab", boyNgheoCharacterPrefab)("boyGiauCharacterPrefab", boyGiauCharacterPrefab);
    f("boyChacracter", boyChacracter)("boyAnim", boyAnim);
    f("potsMove", potsMove)("potsMoveCollider", potsMoveCollider)("pots", pots)("potsCollider", potsCollider);
    f("lineDrawner", lineDrawner)("chatBubble", chatBubble)("hintObject", hintObject)("potsShards", potsShards);
    f("potsCreakSound", potsCreakSound)("fallWhistleSound", fallWhistleSound)("potThudSound", potThudSound);
    f("potSmashSound", potSmashSound)("footStepSound", footStepSound);
}
