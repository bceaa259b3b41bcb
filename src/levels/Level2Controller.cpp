/*
 * Plays a timed knocking scene and then lets the player rub a picture away until little enough of
 * it is left. Start() loads the stamp shape and places the heroine, and Step1() hands over to
 * Step2(), which opens input. Update() turns a held pointer into stamps through Stamp() and
 * watches the remaining share, then calls Step3() to finish. isErase marks a rub in progress and
 * goes together with the looping erase sound.
 */
#include "levels/Level2Controller.h"

#include "frame/LevelManager.h"
#include "levels/LevelScript.h"
#include "levels/MCController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/scene/DestructibleSprite.h"
#include "platform/ui/UiSystem.h"

VEL_REGISTER_COMPONENT(Level2Controller);

namespace {

constexpr vel::Vector3 kHeroinePosition{0, -2.79f, 0};
constexpr float kHeroineScale = 0.17f;

}  // namespace

void Level2Controller::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("GameScreen", GameScreen)("mainCharacter", mainCharacter)("mcController", mcController)("chatBubble", chatBubble);
    f("classWall", classWall)("destructible", destructible)("stampText", stampText)("doorKnockSound", doorKnockSound);
    f("eraseSound", eraseSound)("noticeSound", noticeSound)("hintObject", hintObject)("isErase", isErase);
}

void Level2Controller::Start() {
    if (!LevelScript::Check(*this, {{"GameScreen", bool(GameScreen)}, {"mainCharacter", bool(mainCharacter)},
                                    {"destructible", bool(destructible)}}))
        return;
    stamp_ = LevelScript::LoadStamp(stampText);
    // A retry during the rub must not carry the erase loop into the new knock.
    LevelScript::StopAllSounds();
    mcController = vel::Ref<MCController>(
        LevelScript::TakeHeroine(*this, mainCharacter, kHeroinePosition, kHeroineScale, LevelScript::kFaceRight));
    LevelScript::Hide(GameScreen);
    LevelScript::Hide(hintObject);
    Step1();
}

// The knock loops from the fade on, the bubble joins it at 3 s, and at 5 s the sound stops before
// the player gets control.
void Level2Controller::Step1() {
    LevelScript::Fade(*this, [this] {
        if (mcController) {
            mcController->setEmotionSkin("Emotions/Angry");
            mcController->PlayAnimation("Knock_Door", true);
        }
        LevelScript::Play(doorKnockSound, true);
        LevelScript::Show(GameScreen);
    });
    LevelScript::After(*this, 3, [this] {
        LevelScript::Show(chatBubble);
        vel::Log::Info("Talk! : You can stop hiding, I know you are both in there!!! ");
    });
    LevelScript::After(*this, 5, [this] {
        LevelScript::StopAllSounds();
        if (mcController) mcController->PlayAnimation("Idle", true);
        Step2();
    });
}

void Level2Controller::Step2() {
    LevelScript::Show(hintObject);
    isPlayable = true;
}

// The order matters within a frame: begin or end the rub, stamp, then measure, so the last stamp
// counts at once.
void Level2Controller::Update() {
    if (!isPlayable) return;
    vel::Input& input = vel::Input::current();
    vel::Vector3 at = input.mousePosition();
    vel::Vector2 position{at.x, at.y};
    // Presses that began on the interface belong to it.
    bool ours = !vel::UiSystem::Current().PressBeganOnUi();
    if (!isErase && input.GetMouseButtonDown() && ours) {
        LevelScript::Hide(hintObject);
        LevelScript::Play(eraseSound, true);
        isErase = true;
    }
    // Does not ask where the press began, so a rub under way ends on release and its loop cannot
    // go on playing.
    if (isErase && input.GetMouseButtonUp()) {
        isErase = false;
        LevelScript::StopAllSounds();
    }
    // Start and end are the same point, so each frame with the pointer held leaves one print and
    // not a line from the previous position.
    if (input.GetMouseButton() && ours) Stamp(position, position);
    // The limit is exclusive: of 1000 solid pixels, 300 left goes on and 299 ends the level.
    if (destructible && destructible->RemainingAlphaRatio() < kFinishRatio) Step3();
}

void Level2Controller::Stamp(vel::Vector2 from, vel::Vector2 to) {
    if (!stamp_) return;  // its error was said when the level started
    LevelScript::StampStroke(*stamp_, from, to, kStampSize);
}

// Usually entered in the middle of a rub. With isPlayable false, Update() no longer sees the
// release, so the erase loop has to be stopped here.
void Level2Controller::Step3() {
    isPlayable = false;
    LevelScript::StopAllSounds();
    LevelScript::Play(noticeSound);
    LevelScript::After(*this, 0.5f, [this] { LevelScript::Hide(classWall); });
    LevelScript::After(*this, 2, [this] { LevelManager::Instance().ShowResult(&GameScreen->transform(), Result::True); });
}
