/*
 * Runs a level in which the player drags a dog onto a man who bothers the heroine. Start and Step1
 * bring both figures in by tweens and timers, and Step2 opens input. Update then moves the dog
 * through PickUpDog and DropDog. A drop inside the zone leads to Step3, which closes input and
 * sends the man running, and the end of his run starts WalkOff, which reports the win. isPressed
 * marks a held dog, and chaseStarted_ lets the chase begin only once.
 */
#include "levels/Level6Controller.h"

#include "frame/LevelManager.h"
#include "levels/LevelScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "util/BoundAction.h"

VEL_REGISTER_COMPONENT(Level6Controller);

namespace {

// Walks up the parents until it meets the ancestor or runs out. A transform counts as below
// itself, so a picture sitting directly on the ancestor is included.
bool Below(const vel::Transform& t, const vel::Transform& ancestor) {
    for (const vel::Transform* p = &t; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}
}  // namespace

void Level6Controller::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("GameScreen", GameScreen)("MC", MC)("NPC", NPC)("MCTalk", MCTalk)("NPCTalk", NPCTalk);
    f("mcController", mcController)("npcAnim", npcAnim)("Dog", Dog)("DogAnim", DogAnim)("isPressed", isPressed);
    f("footstepSound", footstepSound)("maleStepSound", maleStepSound)("maleLaughSound", maleLaughSound);
    f("dogSound", dogSound)("dogSound2", dogSound2)("dogSound3", dogSound3)("dogSound4", dogSound4);
    f("girlSmirk", girlSmirk)("hintObject", hintObject);
}

void Level6Controller::Methods(vel::MethodVisitor& m) {
    LevelBaseController::Methods(m);
    m("Step1", [this] { Step1(); });
    m("Step2", [this] { Step2(); });
    m("Step3", [this] { Step3(); });
}

// The left edge belongs to the zone and the other three do not. Depth is ignored, so the z given
// to a dragged dog has no effect on the result.
bool Level6Controller::InDropZone(vel::Vector3 world) {
    return world.x >= kZoneMinX && world.x < kZoneMaxX && world.y > kZoneMinY && world.y < kZoneMaxY;
}

void Level6Controller::NpcAnimation(const char* name) {
    if (npcAnim) npcAnim->state().SetAnimation(0, name, true);
}

void Level6Controller::Start() {
    LevelScript::StopAllSounds();
    const vel::Vector3 rotation{0, 0, 0}, scale{0.235f, 0.235f, 0.235f}, position{0.21f, -3.94f, 0};
    mcController = LevelScript::TakeHeroine(*this, MC, position, scale, rotation);
    NpcAnimation("Run");
    LevelScript::Hide(GameScreen);
    LevelScript::Hide(hintObject);
    Step1();
}

// All timers count from the start of this step. She walks from 2 to about 4 and he runs from 3 to
// about 4.3, so his bubble stays up for about 1.7 before hers replaces it at 6.
void Level6Controller::Step1() {
    vel::Log::Info("Step 1");
    LevelScript::Fade(*this, [this] {
        if (mcController) {
            mcController->setClothesSkin("Clothes/Night_Club_Dress");
            mcController->setShooesSkin("Shoes/High_Heels_Walk");
            mcController->PlayAnimation("Walk", true);
        }
        LevelScript::Show(GameScreen);
    });
    LevelScript::After(*this, 2, [this] {
        LevelScript::Play(footstepSound, true);
        if (!MC) return;
        vel::DOMoveX(MC->transform(), -2.93f, 2).OnComplete(BoundAction::To(*this, [this] {
            // Stops every sound, not just her footsteps.
            LevelScript::StopAllSounds();
            if (!mcController) return;
            mcController->setShooesSkin("Shoes/High_Heels_Idle");
            mcController->PlayAnimation("Idle", true);
        }));
    });
    LevelScript::After(*this, 3, [this] {
        LevelScript::Play(maleStepSound, true);
        if (!NPC) return;
        vel::DOMoveX(NPC->transform(), 1.58f, 1.3f).OnComplete(BoundAction::To(*this, [this] {
            LevelScript::StopAllSounds();
            NpcAnimation("Idle");
            LevelScript::Show(NPCTalk);
            LevelScript::Play(maleLaughSound, false);
        }));
    });
    LevelScript::After(*this, 6, [this] {
        if (mcController) mcController->setEmotionSkin("Emotions/Angry");
        LevelScript::Hide(NPCTalk);
        LevelScript::Show(MCTalk);
        Step2();
    });
}

// Called by the timer in Step1, not by the end of either walk, so input opens at 6 however the
// tweens went.
void Level6Controller::Step2() {
    vel::Log::Info("Step 2");
    isPlayable = true;
    LevelScript::Show(hintObject);
}

void Level6Controller::Update() {
    if (!isPlayable) return;
    // A tester's shortcut; the rest of this frame's input is still read.
    if (vel::Input::current().GetKeyUp(vel::KeyCode::Space)) Step3();
    // The press comes before the move, so a dog picked up in this frame already follows the
    // pointer.
    if (LevelScript::PressedInWorld()) PickUpDog();
    if (LevelScript::HeldInWorld() && isPressed && Dog) {
        const vel::Vector2 pointer = LevelScript::PointerWorld();
        Dog->transform().set_position({pointer.x, pointer.y, kDragZ});
    }
    if (LevelScript::ReleasedInWorld()) DropDog();
}

// The hint goes at any press, but only a press on the dog starts the drag. The still pictures are
// then swapped for the animated dog.
void Level6Controller::PickUpDog() {
    LevelScript::Hide(hintObject);
    if (!Dog || LevelScript::Tapped() != Dog.get()) return;
    isPressed = true;
    ShowStillDog(false);
    LevelScript::Show(DogAnim);
    LevelScript::Play(dogSound, true);
}

// Runs on every release while input is open, so it silences the sounds even when no dog was held.
void Level6Controller::DropDog() {
    LevelScript::StopAllSounds();
    if (isPressed && Dog) {
        if (InDropZone(Dog->transform().position())) {
            if (DogAnim && NPC) {
                // The animated dog becomes a child of the man, so it moves along when Step3 sends
                // him off. Its local position is set after the change of parent because it is
                // measured from him.
                DogAnim->transform().SetParent(&NPC->transform(), true);
                DogAnim->transform().set_localPosition({-1.59f, -4.71f, -5});
            }
            Step3();
        } else {
            // A miss only swaps the pictures back. The dog stays where it was dropped and can be
            // picked up again from there.
            ShowStillDog(true);
            LevelScript::Hide(DogAnim);
        }
    }
    isPressed = false;
}

// Switches the sprites and not the Dog object, because DogAnim may hang below it and must stay
// visible during the drag. Sprites under DogAnim are skipped for the same reason.
void Level6Controller::ShowStillDog(bool visible) {
    if (!Dog) return;
    for (vel::SpriteRenderer* picture : Dog->GetComponentsInChildren<vel::SpriteRenderer>(true))
        if (!DogAnim || !Below(picture->transform(), DogAnim->transform())) picture->set_enabled(visible);
}

void Level6Controller::Step3() {
    // Update can reach this twice in one frame, once through the Space key and once through a drop
    // in the zone. The second call would otherwise start a second chase.
    if (chaseStarted_) return;
    chaseStarted_ = true;
    vel::Log::Info("Step 3");
    isPlayable = false;
    // Clears the sounds of the drag before those of the chase begin, so the order of these two
    // lines matters.
    LevelScript::StopAllSounds();
    LevelScript::Play(dogSound2, true);
    LevelScript::After(*this, 0.5f, [this] {
        LevelScript::Hide(MCTalk);
        if (mcController) mcController->setEmotionSkin("Emotions/Smile");
        LevelScript::Play(dogSound3, true);
        LevelScript::Play(dogSound4, true);
        NpcAnimation("Run");
        if (npcAnim) npcAnim->transform().set_localEulerAngles({0, 0, 0});
        // He runs for 3 after the delay of 0.5, so WalkOff starts about 3.5 after the drop. NPC
        // must be set for the level to finish.
        if (NPC) vel::DOMoveX(NPC->transform(), 12, 3).OnComplete(BoundAction::To(*this, [this] { WalkOff(); }));
    });
}

// The heroine leaves once the man is gone. The chase sounds are stopped before hers start, and the
// result is shown only when her own walk of 3 ends, about 6.5 after the drop.
void Level6Controller::WalkOff() {
    if (mcController) {
        mcController->setClothesSkin("Clothes/Night_Club_Dress");
        mcController->setShooesSkin("Shoes/High_Heels_Walk");
        mcController->PlayAnimation("Walk", true);
    }
    LevelScript::StopAllSounds();
    LevelScript::Play(girlSmirk, false);
    LevelScript::Play(footstepSound, true);
    if (!MC) return;
    vel::DOMoveX(MC->transform(), 8.38f, 3).OnComplete(BoundAction::To(*this, [this] {
        LevelManager::Instance().ShowResult(GameScreen ? &GameScreen->transform() : nullptr, Result::True);
    }));
}
