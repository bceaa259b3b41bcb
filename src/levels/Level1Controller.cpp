/*
 * Plays a timed intro, then a single drag puzzle that is decided by distance. Start() checks the
 * scene's objects, places the heroine and calls Step1(), whose walk leads to Step2(). Step2()
 * moves her to the desk and opens input through isPlayable. Update() then measures the photo
 * against its target on each frame and hands over to Step3(), which fixes the photo in place and
 * shows the result.
 */
#include "levels/Level1Controller.h"

#include "frame/LevelManager.h"
#include "levels/DragObject2.h"
#include "levels/LevelScript.h"
#include "levels/MCController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "screens/SoundManager.h"

VEL_REGISTER_COMPONENT(Level1Controller);

namespace {

constexpr vel::Vector3 kIntroPosition{-0.17f, -4.77f, -5};
constexpr float kIntroScale = 0.28f;
constexpr vel::Vector3 kDeskPosition{0, -2.79f, 0};
constexpr float kDeskScale = 0.17f;
constexpr float kWalkToX = 8;
constexpr float kWalkSeconds = 2.5f;

}  // namespace

void Level1Controller::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("IntroScreen", IntroScreen)("GameScreen", GameScreen)("mcController", mcController)("mainCharacter", mainCharacter);
    f("chatBubble", chatBubble)("screenThought", screenThought)("correctScreenPos", correctScreenPos);
    f("mainCharacterGamePlay", mainCharacterGamePlay)("chatBubble2", chatBubble2)("footStepSound", footStepSound);
    f("noticeSound", noticeSound)("Scan1Sound", Scan1Sound)("Scan2Sound", Scan2Sound)("Scan3Sound", Scan3Sound);
    f("WearGlassSound", WearGlassSound)("hintObject", hintObject);
}

// A missing required object ends the level's setup here, before any step is scheduled. The later
// code uses those objects without checking them again, so an object that a step dereferences
// belongs in this list. The heroine is not in it; her uses are guarded one by one.
void Level1Controller::Start() {
    if (!LevelScript::Check(*this, {{"IntroScreen", bool(IntroScreen)}, {"GameScreen", bool(GameScreen)},
                                    {"mainCharacter", bool(mainCharacter)}, {"screenThought", bool(screenThought)},
                                    {"correctScreenPos", bool(correctScreenPos)},
                                    {"mainCharacterGamePlay", bool(mainCharacterGamePlay)}}))
        return;
    // A retry in the puzzle must not carry the scan loops into the new intro.
    LevelScript::StopAllSounds();
    LevelScript::Hide(IntroScreen);
    LevelScript::Hide(GameScreen);
    mcController = vel::Ref<MCController>(LevelScript::Heroine(*this));
    if (MCController* heroine = mcController.get()) {
        heroine->ResetDefault();
        LevelScript::PlaceHeroine(*heroine, mainCharacter->transform(), kIntroPosition, kIntroScale, LevelScript::kFaceRight);
    }
    LevelScript::Hide(hintObject);
    Step1();
}

// All delays count from this call: speech at 4 s, anger at 6 s, walk at 7 s. The walk takes 2.5 s,
// so Step2() follows at about 9.5 s.
void Level1Controller::Step1() {
    LevelScript::Fade(*this, [this] {
        LevelScript::Hide(chatBubble);
        LevelScript::Show(IntroScreen);
        if (mcController) mcController->PlayAnimation("Idle", true);
    });
    LevelScript::After(*this, 4, [this] {
        vel::Log::Info("Talk!");
        LevelScript::Show(chatBubble);
    });
    LevelScript::After(*this, 6, [this] {
        vel::Log::Info("Angry");
        if (mcController) mcController->setEmotionSkin("Emotions/Angry");
        LevelScript::Hide(chatBubble);
    });
    LevelScript::After(*this, 7, [this] {
        vel::Log::Info("Move");
        if (mcController) {
            mcController->setShooesSkin("Shoes/Shoes_Default_Walk");
            mcController->PlayAnimation("Walk", true);
        }
        LevelScript::Play(footStepSound, true);
        vel::Tween::MoveX(mainCharacter->transform(), kWalkToX, kWalkSeconds).OnComplete(LevelScript::Bound(*this, [this] {
            if (mcController) {
                mcController->PlayAnimation("Idle", true);
                mcController->setShooesSkin("Shoes/Shoes_Default_Idle");
            }
            // The footsteps loop, so they have to be stopped by hand when she arrives.
            LevelScript::StopAllSounds();
            Step2();
        }));
    });
}

// She is placed under a second holder with her desk position and scale, since the intro's holder
// has been walked out to x = 8.
void Level1Controller::Step2() {
    LevelScript::Fade(*this, [this] {
        if (MCController* heroine = mcController.get())
            LevelScript::PlaceHeroine(*heroine, mainCharacterGamePlay->transform(), kDeskPosition, kDeskScale);
        LevelScript::Hide(IntroScreen);
        LevelScript::Show(GameScreen);
        LevelScript::Hide(screenThought);
    });
    LevelScript::After(*this, 3, [this] {
        LevelScript::Play(WearGlassSound);
        if (mcController) mcController->PlayAnimation("Wear_Glass", false);
    });
    LevelScript::After(*this, 4, [this] {
        if (mcController) mcController->PlayAnimation("Wear_Glass_Idle", true);
        LevelScript::Show(screenThought);
        // Must come before the three scan loops start, or it would silence them too.
        LevelScript::StopAllSounds();
        LevelScript::Show(hintObject);
        isPlayable = true;
        LevelScript::Play(Scan1Sound, true);
        LevelScript::Play(Scan2Sound, true);
        LevelScript::Play(Scan3Sound, true);
    });
}

// The distance is tested on each frame and not on release, so the photo snaps while it is still
// being dragged. The limit is exclusive: 0.4 units off along x snaps, exactly 0.5 does not.
void Level1Controller::Update() {
    if (!isPlayable) return;
    if (LevelScript::PressedInWorld()) LevelScript::Hide(hintObject);
    if (LevelScript::PlaneDistance(correctScreenPos->transform(), screenThought->transform()) < kSnapDistance) {
        // Cleared first, because the photo stays within range after the snap and the next frame
        // would start Step3() again.
        isPlayable = false;
        Step3();
    }
}

void Level1Controller::Step3() {
    LevelScript::StopAllSounds();
    LevelScript::Play(noticeSound);
    // Takes over the frame's whole position, including its depth, although the test looked only at
    // x and y.
    screenThought->transform().set_position(correctScreenPos->transform().position());
    // The pointer may still be down at this moment, and an active drag could pull the photo out of
    // the frame again.
    if (auto* drag = screenThought->GetComponent<DragObject2>()) drag->set_enabled(false);
    LevelScript::After(*this, 0.5f, [this] {
        if (mcController) mcController->PlayAnimation("Idle", true);
    });
    LevelScript::After(*this, 1.5f, [this] { LevelScript::Show(chatBubble2); });
    // Comes 2 s after the second bubble, which leaves time to read it.
    LevelScript::After(*this, 3.5f, [this] { LevelManager::Instance().ShowResult(&mainCharacter->transform(), Result::True); });
}
