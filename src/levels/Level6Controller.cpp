#include "levels/Level6Controller.h"

#include "frame/LevelManager.h"
#include "levels/StoryLevel.h"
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
using S = StoryLevel;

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

bool Level6Controller::InDropZone(vel::Vector3 world) {
    return world.x >= kZoneMinX && world.x < kZoneMaxX && world.y > kZoneMinY && world.y < kZoneMaxY;
}

void Level6Controller::NpcAnimation(const char* name) {
    if (npcAnim) npcAnim->state().SetAnimation(0, name, true);
}

void Level6Controller::Start() {
    S::StopSounds();
    const vel::Vector3 rotation{0, 0, 0}, scale{0.235f, 0.235f, 0.235f}, position{0.21f, -3.94f, 0};
    mcController = S::PlaceHeroine(*this, MC.get(), &rotation, &scale, &position);
    NpcAnimation("Run");
    S::SetActive(GameScreen, false);
    S::SetActive(hintObject, false);
    Step1();
}

void Level6Controller::Step1() {
    vel::Log::Info("Step 1");
    S::Fade(*this, [this] {
        if (mcController) {
            mcController->setClothesSkin("Clothes/Night_Club_Dress");
            mcController->setShooesSkin("Shoes/High_Heels_Walk");
            mcController->PlayAnimation("Walk", true);
        }
        S::SetActive(GameScreen, true);
    });
    S::After(*this, 2, [this] {
        S::Play(footstepSound, true);
        if (!MC) return;
        vel::DOMoveX(MC->transform(), -2.93f, 2).OnComplete(BoundAction::To(*this, [this] {
            S::StopSounds();
            if (!mcController) return;
            mcController->setShooesSkin("Shoes/High_Heels_Idle");
            mcController->PlayAnimation("Idle", true);
        }));
    });
    S::After(*this, 3, [this] {
        S::Play(maleStepSound, true);
        if (!NPC) return;
        vel::DOMoveX(NPC->transform(), 1.58f, 1.3f).OnComplete(BoundAction::To(*this, [this] {
            S::StopSounds();
            NpcAnimation("Idle");
            S::SetActive(NPCTalk, true);
            S::Play(maleLaughSound, false);
        }));
    });
    S::After(*this, 6, [this] {
        if (mcController) mcController->setEmotionSkin("Emotions/Angry");
        S::SetActive(NPCTalk, false);
        S::SetActive(MCTalk, true);
        Step2();
    });
}

void Level6Controller::Step2() {
    vel::Log::Info("Step 2");
    isPlayable = true;
    S::SetActive(hintObject, true);
}

void Level6Controller::Update() {
    if (!isPlayable) return;
    // A tester's shortcut; the rest of this frame's input is still read.
    if (vel::Input::current().GetKeyUp(vel::KeyCode::Space)) Step3();
    if (S::PressedInWorld()) PickUpDog();
    if (S::HeldInWorld() && isPressed && Dog) {
        const vel::Vector2 pointer = S::PointerWorld();
        Dog->transform().set_position({pointer.x, pointer.y, kDragZ});
    }
    if (S::ReleasedInWorld()) DropDog();
}

void Level6Controller::PickUpDog() {
    S::SetActive(hintObject, false);
    if (!Dog || S::ObjectUnderPointer() != Dog.get()) return;
    isPressed = true;
    ShowStillDog(false);
    S::SetActive(DogAnim, true);
    S::Play(dogSound, true);
}

void Level6Controller::DropDog() {
    S::StopSounds();
    if (isPressed && Dog) {
        if (InDropZone(Dog->transform().position())) {
            if (DogAnim && NPC) {
                DogAnim->transform().SetParent(&NPC->transform(), true);
                DogAnim->transform().set_localPosition({-1.59f, -4.71f, -5});
            }
            Step3();
        } else {
            ShowStillDog(true);
            S::SetActive(DogAnim, false);
        }
    }
    isPressed = false;
}

void Level6Controller::ShowStillDog(bool visible) {
    if (!Dog) return;
    for (vel::SpriteRenderer* picture : Dog->GetComponentsInChildren<vel::SpriteRenderer>(true))
        if (!DogAnim || !Below(picture->transform(), DogAnim->transform())) picture->set_enabled(visible);
}

void Level6Controller::Step3() {
    if (chaseStarted_) return;
    chaseStarted_ = true;
    vel::Log::Info("Step 3");
    isPlayable = false;
    S::StopSounds();
    S::Play(dogSound2, true);
    S::After(*this, 0.5f, [this] {
        S::SetActive(MCTalk, false);
        if (mcController) mcController->setEmotionSkin("Emotions/Smile");
        S::Play(dogSound3, true);
        S::Play(dogSound4, true);
        NpcAnimation("Run");
        if (npcAnim) npcAnim->transform().set_localEulerAngles({0, 0, 0});
        if (NPC) vel::DOMoveX(NPC->transform(), 12, 3).OnComplete(BoundAction::To(*this, [this] { WalkOff(); }));
    });
}

void Level6Controller::WalkOff() {
    if (mcController) {
        mcController->setClothesSkin("Clothes/Night_Club_Dress");
        mcController->setShooesSkin("Shoes/High_Heels_Walk");
        mcController->PlayAnimation("Walk", true);
    }
    S::StopSounds();
    S::Play(girlSmirk, false);
    S::Play(footstepSound, true);
    if (!MC) return;
    vel::DOMoveX(MC->transform(), 8.38f, 3).OnComplete(BoundAction::To(*this, [this] {
        LevelManager::Instance().ShowResult(GameScreen ? &GameScreen->transform() : nullptr, Result::True);
    }));
}
