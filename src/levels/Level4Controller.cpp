#include "levels/Level4Controller.h"

#include "frame/LevelManager.h"
#include "levels/StoryLevel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "util/BoundAction.h"

VEL_REGISTER_COMPONENT(Level4Controller);

namespace {
using S = StoryLevel;

/// Where a line attaches to a pipe end: its first child, else the end itself.
vel::Vector3 Anchor(vel::GameObject& end) {
    vel::Transform* child = end.transform().GetChild(0);
    return child ? child->position() : end.transform().position();
}
}  // namespace

void Level4Controller::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("IntroScreen", IntroScreen)("GameScreen", GameScreen)("chatBubble", chatBubble)("textContent", textContent);
    f("mainCharacter", mainCharacter)("mcController", mcController)("chatBubble2", chatBubble2);
    f("textContent2", textContent2)("mainCharacter2", mainCharacter2)("mainCharacter3", mainCharacter3);
    f("mainPlay", mainPlay)("red1", red1)("red2", red2)("blue1", blue1)("blue2", blue2);
    f("CharShower", CharShower)("SmokeShower", SmokeShower)("lineRed", lineRed)("lineBlue", lineBlue);
    f("lineConnect", lineConnect);
    f("crySound", crySound)("smirkSound", smirkSound)("footStep", footStep)("waterDrop", waterDrop);
    f("tubeRight", tubeRight)("shower", shower)("footStepWater", footStepWater);
    f("hintObject", hintObject)("isPress", isPress)("isConnectRed", isConnectRed)("isConnectBlue", isConnectBlue);
    f("tempObj1", tempObj1)("tempObj2", tempObj2);
}

void Level4Controller::Methods(vel::MethodVisitor& m) {
    LevelBaseController::Methods(m);
    m("Step1", [this] { Step1(); });
    m("Step2", [this] { Step2(); });
    m("Step3", [this] { Step3(); });
    m("Step4", [this] { Step4(); });
}

void Level4Controller::Start() {
    S::StopSounds();
    S::SetActive(IntroScreen, false);
    S::SetActive(GameScreen, false);
    if (lineConnect) lineConnect->gameObject().SetActive(false);
    S::SetActive(chatBubble, false);
    S::SetActive(SmokeShower, false);
    S::SetActive(hintObject, false);
    const vel::Vector3 rotation{0, 0, 0}, scale{0.27f, 0.27f, 0.27f}, position{-0.17f, -3.64f, -5};
    mcController = S::PlaceHeroine(*this, mainCharacter.get(), &rotation, &scale, &position);
    Step1();
}

void Level4Controller::Step1() {
    S::Fade(*this, [this] {
        if (mcController) {
            mcController->setShooesSkin("Shoes/Shoes_Default_Idle");
            mcController->setEmotionSkin("Emotions/Cry");
            mcController->PlayAnimation("Cry", true);
        }
        S::SetActive(IntroScreen, true);
        S::Play(crySound, true);
    });
    S::After(*this, 3, [this] {
        S::StopSounds();
        S::SetActive(chatBubble, true);
        S::SetText(textContent, "level4_friend_cheer");
    });
    S::After(*this, 6, [this] {
        S::Play(smirkSound, false);
        if (mcController) {
            mcController->setEmotionSkin("Emotions/Default_Emotion");
            mcController->PlayAnimation("Idle", true);
        }
        S::SetText(textContent, "level4_change_first");
        if (mcController) S::PointBubbleAt(chatBubble, mcController->transform());
    });
    S::After(*this, 9, [this] {
        S::Play(footStep, true);
        S::SetActive(chatBubble, false);
        if (mcController) {
            mcController->setShooesSkin("Shoes/Shoes_Default_Walk");
            mcController->PlayAnimation("Walk", true);
        }
        if (mainCharacter) vel::DOMoveX(mainCharacter->transform(), 8, 2.5f).OnComplete(BoundAction::To(*this, [this] { Step2(); }));
    });
}

void Level4Controller::Step2() {
    S::Fade(*this, [this] {
        S::StopSounds();
        const vel::Vector3 scale{0.28f, 0.28f, 0.28f}, position{-0.28f, -4.62f, -5};
        mcController = S::PlaceHeroine(*this, mainCharacter2.get(), nullptr, &scale, &position);
        if (mcController) {
            mcController->setShooesSkin("Shoes/Shoes_Default_Idle");
            mcController->PlayAnimation("Idle", true);
        }
        S::SetActive(IntroScreen, false);
        S::SetActive(GameScreen, true);
        S::SetActive(mainPlay, false);
        S::SetActive(chatBubble2, false);
        S::Play(waterDrop, true);
    });
    S::After(*this, 3, [this] {
        S::SetActive(chatBubble2, true);
        S::SetText(textContent2, "level4_connect_pipes");
    });
    S::After(*this, 5, [this] { Step3(); });
}

void Level4Controller::Step3() {
    vel::Log::Info("Step 3");
    isPlayable = true;
    S::SetActive(hintObject, true);
    S::SetActive(mainCharacter2, false);
    S::SetActive(mainPlay, true);
    const vel::Vector3 rotation{0, 180, 0}, scale{0.27f, 0.27f, 0.277f}, position{0.16f, -4.57f, -5};
    mcController = S::PlaceHeroine(*this, mainCharacter3.get(), &rotation, &scale, &position);
    if (mcController) {
        mcController->setClothesSkin("Clothes/Towel");
        mcController->setShooesSkin("Shoes/Foot_Idle");
        mcController->PlayAnimation("Idle", true);
    }
}

void Level4Controller::Update() {
    if (!isPlayable) return;
    if (S::PressedInWorld()) PressPipe();
    DragLine();
    if (S::ReleasedInWorld()) ReleasePipe();
    ShowFinishedLines();
    if (isConnectRed && isConnectBlue) {
        isPlayable = false;
        S::After(*this, kStep4Delay, [this] { Step4(); });
    }
}

bool Level4Controller::StartsLine(vel::GameObject* end) const {
    if (!end) return false;
    if (!isConnectBlue && (end == blue1.get() || end == blue2.get())) return true;
    return !isConnectRed && (end == red1.get() || end == red2.get());
}

void Level4Controller::PressPipe() {
    S::SetActive(hintObject, false);
    if (isPress) return;
    vel::GameObject* end = S::ObjectUnderPointer();
    if (!StartsLine(end) || !lineConnect) return;
    isPress = true;
    tempObj1 = vel::Ref<vel::GameObject>(*end);
    lineConnect->gameObject().SetActive(true);
    const vel::Vector3 anchor = Anchor(*end);
    lineConnect->SetPosition(0, anchor);
    lineConnect->SetPosition(1, anchor);
}

void Level4Controller::DragLine() {
    if (!isPress || !S::HeldInWorld() || !tempObj1 || !lineConnect || !lineConnect->gameObject().activeSelf()) return;
    const vel::Vector2 pointer = S::PointerWorld();
    lineConnect->SetPosition(1, {pointer.x, pointer.y, kLineZ});
}

bool Level4Controller::Joins(vel::GameObject* from, vel::GameObject* to, const vel::Ref<vel::GameObject>& a,
                             const vel::Ref<vel::GameObject>& b) const {
    // Two different ends: a press and a release on the same end is a tap, not a pipe.
    return a && b && ((from == a.get() && to == b.get()) || (from == b.get() && to == a.get()));
}

void Level4Controller::ReleasePipe() {
    if (isPress && tempObj1) {
        if (vel::GameObject* under = S::ObjectUnderPointer()) {
            tempObj2 = vel::Ref<vel::GameObject>(*under);
            if (!isConnectBlue && Joins(tempObj1.get(), under, blue1, blue2)) {
                isConnectBlue = true;
                S::Play(tubeRight, false);
            }
            if (!isConnectRed && Joins(tempObj1.get(), under, red1, red2)) {
                isConnectRed = true;
                S::Play(tubeRight, false);
            }
        }
    }
    tempObj1 = {};
    tempObj2 = {};
    isPress = false;
    if (lineConnect) lineConnect->gameObject().SetActive(false);
}

void Level4Controller::ShowFinishedLines() {
    if (isConnectBlue && lineBlue && !lineBlue->activeSelf()) lineBlue->SetActive(true);
    if (isConnectRed && lineRed && !lineRed->activeSelf()) lineRed->SetActive(true);
}

void Level4Controller::Step4() {
    S::StopSounds();
    vel::Log::Info("Step 4");
    isPlayable = false;
    S::SetActive(mainPlay, false);
    S::After(*this, 1, [this] {
        S::Play(shower, false);
        S::SetActive(CharShower, true);
        S::SetActive(SmokeShower, true);
    });
    S::After(*this, 5, [this] {
        S::StopSounds();
        S::SetActive(SmokeShower, false);
        if (mcController) mcController->PlayAnimation("Idle", true);
    });
    S::After(*this, 7, [this] {
        S::Play(footStepWater, true);
        if (mcController) {
            mcController->setShooesSkin("Shoes/Foot_Walk");
            mcController->PlayAnimation("Walk_Wear_Towel", true);
        }
        if (CharShower) {
            vel::DOMoveX(CharShower->transform(), -14, 2.5f).OnComplete(BoundAction::To(*this, [this] {
                LevelManager::Instance().ShowResult(GameScreen ? &GameScreen->transform() : nullptr, Result::True);
            }));
        }
    });
}
