/*
 * Runs the key-search level: a scripted opening, one interactive stretch and a scripted exit.
 * Step1 shows the scene and sets a timer for Search, whose animations lead one after another to
 * Step2, where isPlayable lets Update react to presses. The player drags carpet about and taps
 * key; that tap calls Step3, which closes play and sends the figures out through WalkOut. Success
 * is reported when the heroine's second stretch of walking ends, and no path here reports a wrong
 * answer.
 */
#include "levels/Level11Controller.h"

#include "frame/LevelManager.h"
#include "levels/ChosenBoy.h"
#include "levels/LevelScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "util/BoundAction.h"

VEL_REGISTER_COMPONENT(Level11Controller);

namespace {
constexpr vel::Vector3 kHeroinePosition{0.22f, -3.36f, 0};
constexpr float kHeroineScale = 0.2f;
constexpr vel::Vector3 kDoorway{-0.45f, -4.78f, 1};
constexpr float kBeyondDoorX = 3.64f;
}  // namespace

void Level11Controller::Start() {
    LevelScript::StopAllSounds();
    boyAnim = ChosenBoy::Place(boyNgheoCharacterPrefab, boyGiauCharacterPrefab, boyChacracter->transform(),
                               LevelScript::kFaceRight, Describe());
    if (boyAnim) boyAnim->sortingOrder = 5;
    hintObject->SetActive(false);
    mcController =
        LevelScript::TakeHeroine(*this, mainCharacter, kHeroinePosition, kHeroineScale, LevelScript::kFaceRight);
    mcController->mcAnimation->sortingOrder = 4;
    GameScreen->SetActive(false);
    Step1();
}

void Level11Controller::Step1() {
    vel::Log::Info("Step 1");
    LevelScript::Fade(*this, [this] {
        mcController->setClothesSkin("Clothes/Night_Club_Dress");
        mcController->setShooesSkin("Shoes/High_Heels_Idle");
        mcController->setEmotionSkin("Emotions/Smile");
        mcController->PlayAnimation("Idle_2", true);
        mcController->transform().set_localEulerAngles(LevelScript::kFaceLeft);
        if (boyAnim) boyAnim->state().SetAnimation(0, "Idle", true);
        GameScreen->SetActive(true);
    });
    // Set beside the fade, not in its callback, so the delay counts from the start of the fade.
    // The callback has to run first: its "Idle" would otherwise replace the search animation on
    // track 0.
    LevelScript::After(*this, kSearchDelay, [this] { Search(); });
}

void Level11Controller::Search() {
    if (!boyAnim) {
        Step2();  // nobody to search: the puzzle still opens
        return;
    }
    LevelScript::Play(rummageSound, true);
    // Played without looping, so that its completion marks the end of the search. Each handler
    // belongs to the entry just started, which is why the scared animation gets its own before the
    // bubble appears and play opens.
    vel::TrackEntry* find = boyAnim->state().SetAnimation(0, "Find Key", false);
    if (!find) return;
    find->Complete = BoundAction::To(*this, std::function<void(vel::TrackEntry&)>([this](vel::TrackEntry&) {
        LevelScript::Stop(rummageSound);
        LevelScript::Play(gaspSound, false);
        vel::TrackEntry* scared = boyAnim->state().SetAnimation(0, "Scared", false);
        if (!scared) return;
        scared->Complete = BoundAction::To(*this, std::function<void(vel::TrackEntry&)>([this](vel::TrackEntry&) {
            bubbleChat->SetActive(true);
            boyAnim->state().SetAnimation(0, "Idle", true);
            Step2();
        }));
    }));
}

void Level11Controller::Step2() {
    isPlayable = true;
    hintObject->SetActive(true);
}

void Level11Controller::Update() {
    if (!isPlayable) return;
    vel::Input& input = engine().input();
    if (LevelScript::PressedInWorld()) {
        // Any press in the world hides the hint, whether or not it hits something.
        hintObject->SetActive(false);
        vel::GameObject* tapped = LevelScript::Tapped();
        if (tapped && tapped == carpet.get()) {
            // Holds until the button is released, so the carpet keeps following even when the
            // pointer runs ahead of it.
            isPressed = true;
            LevelScript::Play(carpetSound, false);
        } else if (tapped && tapped == key.get()) {
            Step3();
            return;
        }
    }
    if (input.GetMouseButton() && isPressed) {
        vel::Vector2 world = LevelScript::PointerWorld();
        // The carpet's position goes straight to the pointer, with no offset kept from where it
        // was grabbed; its z stays fixed.
        carpet->transform().set_position({world.x, world.y, kCarpetZ});
    }
    if (input.GetMouseButtonUp()) isPressed = false;
}

// Walks a figure out in two stretches of kWalkSeconds each: to the doorway, then along x alone,
// from -0.45 to 3.64 at the doorway's height. The optional `done` runs after the second. The Refs
// are taken because the first stretch ends long after this call returns; if the figure is gone by
// then, neither the second stretch nor `done` follows.
void Level11Controller::WalkOut(vel::Transform& walker, vel::SkeletonAnimation& renderer, bool turnRight,
                                std::function<void()> done) {
    vel::Ref<vel::GameObject> who(walker.gameObject());
    vel::Ref<vel::SkeletonAnimation> skin(renderer);
    vel::Tween::Move(walker, kDoorway, kWalkSeconds).OnComplete(BoundAction::To(*this, [who, skin, turnRight, done] {
        if (!who || !skin) return;
        // Beyond the doorway the figure is seen only where the wall does not hide it.
        skin->maskInteraction = vel::SpriteMaskInteraction::VisibleOutsideMask;
        // Needed for the heroine, whom Step1 turned to the left; the boy was placed facing right
        // and passes false.
        if (turnRight) who->transform().set_localEulerAngles(LevelScript::kFaceRight);
        auto tween = vel::Tween::MoveX(who->transform(), kBeyondDoorX, kWalkSeconds);
        if (done) tween.OnComplete(done);
    }));
}

void Level11Controller::Step3() {
    key->SetActive(false);
    bubbleChat->SetActive(false);
    // Stops Update from handling presses, so the exit cannot be started twice.
    isPlayable = false;
    isPressed = false;
    openDoor->SetActive(true);
    LevelScript::Play(keySound, false);
    LevelScript::Play(doorSound, false);
    LevelScript::Play(footStepSound, true);
    if (boyAnim) {
        boyAnim->state().SetAnimation(0, "Walk", true);
        WalkOut(boyAnim->transform(), *boyAnim, false, {});
    }
    // The heroine leaves one second after the boy and walks the same two stretches, so she
    // finishes last. Her walk therefore carries the result, which also works when there is no boy.
    LevelScript::After(*this, 1, [this] {
        mcController->setShooesSkin("Shoes/High_Heels_Walk");
        mcController->PlayAnimation("Walk", true);
        WalkOut(mcController->transform(), *mcController->mcAnimation, true, BoundAction::To(*this, [this] {
            LevelManager::Instance().ShowResult(&GameScreen->transform(), Result::True);
        }));
    });
}

void Level11Controller::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("GameScreen", GameScreen)("mainCharacter", mainCharacter)("mcController", mcController);
    f("boyNgheoCharacterPrefab", boyNgheoCharacterPrefab)("boyGiauCharacterPrefab", boyGiauCharacterPrefab);
    f("boyChacracter", boyChacracter)("boyAnim", boyAnim)("bubbleChat", bubbleChat)("carpet", carpet)("key", key);
    f("openDoor", openDoor)("hintObject", hintObject)("isPressed", isPressed);
    f("rummageSound", rummageSound)("gaspSound", gaspSound)("carpetSound", carpetSound)("keySound", keySound);
    f("doorSound", doorSound)("footStepSound", footStepSound);
}
