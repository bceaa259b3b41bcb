/*
 * Runs a level as a chain of timed scenes around one puzzle. Start clears the stage and calls
 * Step1, whose last tween leads to Step2, whose last timer leads to Step3, which opens input
 * through isPlayable. From then on Update drives the drag: a press picks the first pipe end,
 * holding stretches the line, and a release decides whether two ends match. Once both colours are
 * joined, Update closes input and schedules Step4, which plays the ending and reports the win.
 * mcController is replaced whenever a scene takes the heroine over, so later callbacks act on the
 * latest placement.
 */
#include "levels/Level4Controller.h"

#include "frame/LevelManager.h"
#include "levels/LevelScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "util/BoundAction.h"

VEL_REGISTER_COMPONENT(Level4Controller);

namespace {

/// Where a line attaches to a pipe end: its first child, else the end itself.
vel::Vector3 Anchor(vel::GameObject& end) {
    vel::Transform* child = end.transform().GetChild(0);
    return child ? child->position() : end.transform().position();
}
}  // namespace

// Besides the scene references this hands over the live puzzle state, such as isPress and the two
// connected flags. If a visitor sets isConnectRed to true, the red pair counts as joined and its
// ends no longer start a line.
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

// The lambdas capture this, so the entries may be called only while the controller is alive.
void Level4Controller::Methods(vel::MethodVisitor& m) {
    LevelBaseController::Methods(m);
    m("Step1", [this] { Step1(); });
    m("Step2", [this] { Step2(); });
    m("Step3", [this] { Step3(); });
    m("Step4", [this] { Step4(); });
}

// Everything that a later step reveals is hidden first, so that Step1 starts from a known stage.
// lineConnect refers to a component, which is why its game object is switched off directly.
void Level4Controller::Start() {
    LevelScript::StopAllSounds();
    LevelScript::Hide(IntroScreen);
    LevelScript::Hide(GameScreen);
    if (lineConnect) lineConnect->gameObject().SetActive(false);
    LevelScript::Hide(chatBubble);
    LevelScript::Hide(SmokeShower);
    LevelScript::Hide(hintObject);
    const vel::Vector3 rotation{0, 0, 0}, scale{0.27f, 0.27f, 0.27f}, position{-0.17f, -3.64f, -5};
    // The order is position, scale, rotation, the reverse of the declaration above. All three have
    // the same type, so a swap would still compile.
    mcController = LevelScript::TakeHeroine(*this, mainCharacter, position, scale, rotation);
    Step1();
}

// The three timers are all set in this call, so 3, 6 and 9 are offsets from the start of the step
// and do not add up.
void Level4Controller::Step1() {
    LevelScript::Fade(*this, [this] {
        if (mcController) {
            mcController->setShooesSkin("Shoes/Shoes_Default_Idle");
            mcController->setEmotionSkin("Emotions/Cry");
            mcController->PlayAnimation("Cry", true);
        }
        LevelScript::Show(IntroScreen);
        LevelScript::Play(crySound, true);
    });
    LevelScript::After(*this, 3, [this] {
        LevelScript::StopAllSounds();
        LevelScript::Show(chatBubble);
        LevelScript::SetText(textContent, "level4_friend_cheer");
    });
    LevelScript::After(*this, 6, [this] {
        LevelScript::Play(smirkSound, false);
        if (mcController) {
            mcController->setEmotionSkin("Emotions/Default_Emotion");
            mcController->PlayAnimation("Idle", true);
        }
        // The same bubble serves both speakers: the text changes first, then the bubble is turned
        // to the heroine.
        LevelScript::SetText(textContent, "level4_change_first");
        if (mcController) LevelScript::PointBubbleAt(chatBubble, mcController->transform());
    });
    LevelScript::After(*this, 9, [this] {
        LevelScript::Play(footStep, true);
        LevelScript::Hide(chatBubble);
        if (mcController) {
            mcController->setShooesSkin("Shoes/Shoes_Default_Walk");
            mcController->PlayAnimation("Walk", true);
        }
        // Step2 hangs on the end of this tween, not on a timer, so it comes at about 9 + 2.5 =
        // 11.5 after Step1 began. mainCharacter must be set for the level to go past the intro.
        if (mainCharacter) vel::DOMoveX(mainCharacter->transform(), 8, 2.5f).OnComplete(BoundAction::To(*this, [this] { Step2(); }));
    });
}

// Moves the heroine from the intro to the game screen under mainCharacter2. The puzzle waits for
// Step3, at 5, which leaves the bubble opened at 3 on show for 2 before input opens.
void Level4Controller::Step2() {
    LevelScript::Fade(*this, [this] {
        LevelScript::StopAllSounds();
        const vel::Vector3 scale{0.28f, 0.28f, 0.28f}, position{-0.28f, -4.62f, -5};
        mcController = LevelScript::TakeHeroine(*this, mainCharacter2, position, scale);
        if (mcController) {
            mcController->setShooesSkin("Shoes/Shoes_Default_Idle");
            mcController->PlayAnimation("Idle", true);
        }
        LevelScript::Hide(IntroScreen);
        LevelScript::Show(GameScreen);
        // GameScreen is switched on as a whole just above, so the puzzle and the bubble have to be
        // hidden again separately.
        LevelScript::Hide(mainPlay);
        LevelScript::Hide(chatBubble2);
        LevelScript::Play(waterDrop, true);
    });
    LevelScript::After(*this, 3, [this] {
        LevelScript::Show(chatBubble2);
        LevelScript::SetText(textContent2, "level4_connect_pipes");
    });
    LevelScript::After(*this, 5, [this] { Step3(); });
}

// Opens the puzzle. Setting isPlayable is what makes Update start reading input, so nothing can be
// dragged during the earlier scenes.
void Level4Controller::Step3() {
    vel::Log::Info("Step 3");
    isPlayable = true;
    LevelScript::Show(hintObject);
    LevelScript::Hide(mainCharacter2);
    LevelScript::Show(mainPlay);
    const vel::Vector3 rotation{0, 180, 0}, scale{0.27f, 0.27f, 0.277f}, position{0.16f, -4.57f, -5};
    mcController = LevelScript::TakeHeroine(*this, mainCharacter3, position, scale, rotation);
    if (mcController) {
        mcController->setClothesSkin("Clothes/Towel");
        mcController->setShooesSkin("Shoes/Foot_Idle");
        mcController->PlayAnimation("Idle", true);
    }
}

// Press, drag and release are handled in this order so that a press and a release seen in the same
// frame still work as a pair: the release needs the tempObj1 that the press stored.
void Level4Controller::Update() {
    if (!isPlayable) return;
    if (LevelScript::PressedInWorld()) PressPipe();
    DragLine();
    if (LevelScript::ReleasedInWorld()) ReleasePipe();
    ShowFinishedLines();
    if (isConnectRed && isConnectBlue) {
        // Cleared before the timer is set, because both flags stay true and each further frame
        // would otherwise schedule another Step4.
        isPlayable = false;
        LevelScript::After(*this, kStep4Delay, [this] { Step4(); });
    }
}

// An end can start a line only while its own colour is still open. With blue joined and red open,
// blue1 fails the first test and matches no red end, so the result is false, while red1 still
// gives true.
bool Level4Controller::StartsLine(vel::GameObject* end) const {
    if (!end) return false;
    if (!isConnectBlue && (end == blue1.get() || end == blue2.get())) return true;
    return !isConnectRed && (end == red1.get() || end == red2.get());
}

// Any press hides the hint, even one that misses the pipes. While a line is already held, a
// further press is ignored so that the line keeps its first end.
void Level4Controller::PressPipe() {
    LevelScript::Hide(hintObject);
    if (isPress) return;
    vel::GameObject* end = LevelScript::Tapped();
    if (!StartsLine(end) || !lineConnect) return;
    isPress = true;
    tempObj1 = vel::Ref<vel::GameObject>(*end);
    lineConnect->gameObject().SetActive(true);
    const vel::Vector3 anchor = Anchor(*end);
    // Both points start at the anchor, giving a line of no length. Otherwise the end point of the
    // previous drag would show until DragLine moves it.
    lineConnect->SetPosition(0, anchor);
    lineConnect->SetPosition(1, anchor);
}

// Moves only point 1, as point 0 stays fixed at the end where the drag began.
void Level4Controller::DragLine() {
    if (!isPress || !LevelScript::HeldInWorld() || !tempObj1 || !lineConnect || !lineConnect->gameObject().activeSelf())
        return;
    const vel::Vector2 pointer = LevelScript::PointerWorld();
    lineConnect->SetPosition(1, {pointer.x, pointer.y, kLineZ});
}

// The direction of the drag does not matter: red1 to red2 and red2 to red1 both pass, while red1
// to blue2 fails. An unset end makes the pair impossible to join.
bool Level4Controller::Joins(vel::GameObject* from, vel::GameObject* to, const vel::Ref<vel::GameObject>& a,
                             const vel::Ref<vel::GameObject>& b) const {
    // Two different ends: a press and a release on the same end is a tap, not a pipe.
    return a && b && ((from == a.get() && to == b.get()) || (from == b.get() && to == a.get()));
}

void Level4Controller::ReleasePipe() {
    if (isPress && tempObj1) {
        if (vel::GameObject* under = LevelScript::Tapped()) {
            tempObj2 = vel::Ref<vel::GameObject>(*under);
            if (!isConnectBlue && Joins(tempObj1.get(), under, blue1, blue2)) {
                isConnectBlue = true;
                LevelScript::Play(tubeRight, false);
            }
            if (!isConnectRed && Joins(tempObj1.get(), under, red1, red2)) {
                isConnectRed = true;
                LevelScript::Play(tubeRight, false);
            }
        }
    }
    // The drag is reset on every release, matched or not. If isPress stayed true, PressPipe would
    // refuse the next line.
    tempObj1 = {};
    tempObj2 = {};
    isPress = false;
    if (lineConnect) lineConnect->gameObject().SetActive(false);
}

// Called each playable frame, so activeSelf keeps it from switching on a line twice. Update calls
// it before testing for the end, so the second line appears in the very frame that closes input.
void Level4Controller::ShowFinishedLines() {
    if (isConnectBlue && lineBlue && !lineBlue->activeSelf()) lineBlue->SetActive(true);
    if (isConnectRed && lineRed && !lineRed->activeSelf()) lineRed->SetActive(true);
}

// Closing scene, again with offsets from one start: shower at 1, quiet at 5, walk at 7. The walk
// lasts 2.5, so the result comes at about 9.5, or 11.5 after the second join once kStep4Delay is
// added.
void Level4Controller::Step4() {
    LevelScript::StopAllSounds();
    vel::Log::Info("Step 4");
    isPlayable = false;
    LevelScript::Hide(mainPlay);
    LevelScript::After(*this, 1, [this] {
        LevelScript::Play(shower, false);
        LevelScript::Show(CharShower);
        LevelScript::Show(SmokeShower);
    });
    LevelScript::After(*this, 5, [this] {
        LevelScript::StopAllSounds();
        LevelScript::Hide(SmokeShower);
        if (mcController) mcController->PlayAnimation("Idle", true);
    });
    LevelScript::After(*this, 7, [this] {
        LevelScript::Play(footStepWater, true);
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
