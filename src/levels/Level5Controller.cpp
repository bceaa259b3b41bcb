/*
 * Runs a dressing puzzle in two drags, one after the other. Start places the heroine in her towel
 * and Step1 opens input after a short scene. Update then sends each frame to TakeTowelOff or
 * PutDressOn, depending on currentPhase. Pulling the towel far enough calls Step2, which switches
 * the phase, and bringing the dress close enough calls Step3, which closes input and reports the
 * win. Both drags share isPressed, which must be false again before the second one begins.
 */
#include "levels/Level5Controller.h"

#include "frame/LevelManager.h"
#include "levels/LevelScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"

VEL_REGISTER_COMPONENT(Level5Controller);

void Level5Controller::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("GameScreen", GameScreen)("mainCharacter", mainCharacter)("mcController", mcController);
    f("chatBubble", chatBubble)("chatText", chatText)("oldDress", oldDress)("newDress", newDress)("towel", towel);
    f("correctOldDress", correctOldDress)("correctPos", correctPos)("hintObject", hintObject);
    f("currentPhase", currentPhase)("humbleWomanSound", humbleWomanSound)("changeClothSound", changeClothSound);
    f("isPressed", isPressed);
}

void Level5Controller::Methods(vel::MethodVisitor& m) {
    LevelBaseController::Methods(m);
    m("Step1", [this] { Step1(); });
    m("Step2", [this] { Step2(); });
    m("Step3", [this] { Step3(); });
}

// Sets the phase itself, so a value that came in through Fields does not decide where play begins.
void Level5Controller::Start() {
    vel::Log::Info("Level 5 Start");
    LevelScript::StopAllSounds();
    // Turned while still under her old parent, so that she faces left under an unrotated one.
    if (MCController* heroine = LevelManager::Instance().mcController.get())
        heroine->transform().set_localEulerAngles({0, 180, 0});
    const vel::Vector3 scale{0.28f, 0.28f, 0.28f}, position{0, -4.77f, -1};
    mcController = LevelScript::TakeHeroine(*this, mainCharacter, position, scale);
    if (mcController) {
        mcController->setClothesSkin("Clothes/Towel");
        mcController->setShooesSkin("Shoes/Foot_Idle");
        mcController->PlayAnimation("Idle", true);
    }
    LevelScript::Hide(hintObject);
    LevelScript::Hide(GameScreen);
    currentPhase = Level5Phase::Phase1;
    Step1();
}

void Level5Controller::Step1() {
    vel::Log::Info("Level 5 Step 1");
    LevelScript::Fade(*this, [this] {
        // This is the towel shown after it has been taken off. The piece the player drags is
        // oldDress.
        LevelScript::Hide(towel);
        LevelScript::Show(GameScreen);
        LevelScript::Hide(chatBubble);
    });
    LevelScript::After(*this, 3, [this] {
        LevelScript::Play(humbleWomanSound, false);
        LevelScript::Show(chatBubble);
        LevelScript::SetText(chatText, "level5_change_cloth");
        isPlayable = true;
        LevelScript::Show(hintObject);
    });
}

// Only one phase runs per frame. When TakeTowelOff ends in Step2, the dress is first read on the
// next frame.
void Level5Controller::Update() {
    if (!isPlayable) return;
    if (currentPhase == Level5Phase::Phase1)
        TakeTowelOff();
    else
        PutDressOn();
}

// The piece's origin jumps to the pointer, as no offset from the point of the grab is kept.
void Level5Controller::FollowPointer(vel::GameObject& piece) {
    const vel::Vector2 pointer = LevelScript::PointerWorld();
    piece.transform().set_position({pointer.x, pointer.y, kDragZ});
}

// A press on oldDress starts the drag, holding moves it, and the outcome is decided only on
// release. Releases without a held towel are ignored.
void Level5Controller::TakeTowelOff() {
    if (LevelScript::PressedInWorld()) {
        LevelScript::Hide(hintObject);
        if (oldDress && LevelScript::Tapped() == oldDress.get()) {
            // While the towel is held she shows what she wears under it.
            if (mcController) mcController->setClothesSkin("Clothes/Bikini");
            isPressed = true;
        }
    }
    if (LevelScript::HeldInWorld() && isPressed && oldDress) FollowPointer(*oldDress);
    if (!LevelScript::ReleasedInWorld() || !isPressed) return;
    isPressed = false;
    if (!oldDress || !correctOldDress) return;
    // The test is strict: a towel let go 3 away comes off, while one let go 1.5 or exactly 2 away
    // goes back on her.
    if (LevelScript::PlaneDistance(oldDress->transform(), correctOldDress->transform()) > kTowelRemoveDistance) {
        if (towel) {
            // The dropped towel takes only x from the place of release and keeps its own height
            // and depth.
            vel::Vector3 at = towel->transform().position();
            at.x = oldDress->transform().position().x;
            towel->transform().set_position(at);
            towel->SetActive(true);
        }
        oldDress->SetActive(false);
        Step2();
        return;
    }
    // Undoes the change of clothes made at the press, since she is wearing the towel again.
    if (mcController) mcController->setClothesSkin("Clothes/Towel");
    const vel::Vector3 home = correctOldDress->transform().position();
    oldDress->transform().set_position({home.x, home.y, kTowelRestZ});
}

// Unlike the towel, the dress is tested while it is held, so no release is needed. isPressed was
// cleared when the towel was let go, so the dress needs a press of its own.
void Level5Controller::PutDressOn() {
    if (LevelScript::PressedInWorld() && newDress && LevelScript::Tapped() == newDress.get()) isPressed = true;
    if (LevelScript::HeldInWorld() && isPressed && newDress) {
        FollowPointer(*newDress);
        if (correctPos &&
            LevelScript::PlaneDistance(newDress->transform(), correctPos->transform()) < kDressSnapDistance) {
            // Step3 closes input, so this branch cannot run again on the next frame.
            newDress->transform().set_position(correctPos->transform().position());
            Step3();
            return;
        }
    }
    if (LevelScript::ReleasedInWorld()) isPressed = false;
}

// Changing the phase is what hands the following frames to PutDressOn. Input stays open
// throughout.
void Level5Controller::Step2() {
    vel::Log::Info("Level 5  Step 2");
    currentPhase = Level5Phase::Phase2;
    LevelScript::Play(changeClothSound, false);
}

// The loose dress is hidden and the heroine's own skin takes over. Input closes at once, while the
// result waits for 2 so that the new outfit can be seen.
void Level5Controller::Step3() {
    LevelScript::Play(changeClothSound, false);
    LevelScript::Hide(newDress);
    if (mcController) {
        mcController->setClothesSkin("Clothes/Night_Club_Dress");
        mcController->setShooesSkin("Shoes/High_Heels_Idle");
    }
    vel::Log::Info(" Level 5 Step 3");
    LevelScript::Hide(chatBubble);
    isPlayable = false;
    LevelScript::After(*this, 2, [this] {
        vel::Log::Info("----------Win");
        LevelManager::Instance().ShowResult(GameScreen ? &GameScreen->transform() : nullptr, Result::True);
    });
}
