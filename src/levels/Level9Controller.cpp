/*
 * Lets the player rub away a bush that hides a stalker, then sends him running and the couple
 * walking off. Start places both figures, Step1 raises the stalker and Step2 opens input. While
 * the pointer is held, Update stamps holes into destructible, and it calls Step3 once the
 * remaining share of alpha drops below kClearedBelow. Step3 closes input and chains the stalker's
 * flight, the couple's exit and the win.
 */
#include "levels/Level9Controller.h"

#include "frame/LevelManager.h"
#include "levels/ChosenBoy.h"
#include "levels/LevelScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/scene/Renderer.h"
#include "platform/tween/Tween.h"

VEL_REGISTER_COMPONENT(Level9Controller);

namespace {

constexpr vel::Vector3 kHeroinePosition{0.22f, -3.36f, 0};
constexpr float kHeroineScale = 0.2f;
// The higher order is drawn on top, so the boy appears in front of the heroine.
constexpr int kHeroineOrder = 4, kBoyOrder = 5;
constexpr float kStalkerUpY = -3.46f, kStalkerUpSeconds = 1;
constexpr float kStalkerFleeX = 10, kStalkerFleeSeconds = 3;
constexpr float kCoupleLeaveX = 10, kCoupleLeaveSeconds = 3;

void Animate(const vel::Ref<vel::SkeletonAnimation>& figure, const char* animation, bool loop) {
    if (vel::SkeletonAnimation* s = figure.get()) s->state().SetAnimation(0, animation, loop);
}

}  // namespace

void Level9Controller::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("GameScreen", GameScreen)("mainCharacter", mainCharacter)("mcController", mcController);
    f("boyNgheoCharacterPrefab", boyNgheoCharacterPrefab)("boyGiauCharacterPrefab", boyGiauCharacterPrefab);
    f("boyChacracter", boyChacracter)("boyAnim", boyAnim)("stalker", stalker)("stalkerAnim", stalkerAnim);
    f("destructible", destructible)("stampText", stampText)("hintObject", hintObject);
    f("shutterSound", shutterSound)("rustleSound", rustleSound)("footstepSound", footstepSound);
}

void Level9Controller::Start() {
    if (!LevelScript::Check(*this, {{"GameScreen", bool(GameScreen)}, {"mainCharacter", bool(mainCharacter)},
                                    {"boyChacracter", bool(boyChacracter)}, {"stalker", bool(stalker)},
                                    {"destructible", bool(destructible)}}))
        return;
    LevelScript::StopAllSounds();
    vel::Transform& boyParent = boyChacracter->transform();
    boyAnim = vel::Ref<vel::SkeletonAnimation>(
        ChosenBoy::Place(boyNgheoCharacterPrefab, boyGiauCharacterPrefab, boyParent, {0, 180, 0}, Describe()));
    // Relies on Place adding the boy as the last child of boyParent. The test on boyAnim matters:
    // if nothing was placed, the last child could be some other object, or the index would be -1
    // for an empty parent. boy_ is the object that Step3 turns and moves.
    if (boyAnim) boy_ = vel::Ref<vel::GameObject>(&boyParent.GetChild(boyParent.childCount() - 1)->gameObject());
    LevelScript::Hide(hintObject);
    Animate(boyAnim, "Standing_Smile_Talking", true);
    if (vel::SkeletonAnimation* boy = boyAnim.get()) boy->sortingOrder = kBoyOrder;
    mcController = vel::Ref<MCController>(LevelScript::Heroine(*this));
    if (MCController* heroine = mcController.get()) {
        LevelScript::PlaceHeroine(*heroine, mainCharacter->transform(), kHeroinePosition, kHeroineScale, LevelScript::kFaceRight);
        // The heroine and her animation are tested separately, because either may be absent while
        // the level still runs.
        if (heroine->mcAnimation) heroine->mcAnimation->sortingOrder = kHeroineOrder;
    }
    LevelScript::Hide(GameScreen);
    Step1();
}

void Level9Controller::Step1() {
    vel::Log::Info("Step 1");
    LevelScript::Fade(*this, [this] {
        if (MCController* heroine = mcController.get()) {
            heroine->setClothesSkin("Clothes/Night_Club_Dress");
            heroine->setShooesSkin("Shoes/High_Heels_Idle");
            heroine->setEmotionSkin("Emotions/Shy");
            heroine->PlayAnimation("Stand_Talking_Wear_Night_Club_Offset", true);
        }
        LevelScript::Show(GameScreen);
    });
    // He starts to rise at 3 and takes 1, so his camera begins to click at about 4, together with
    // the heroine's shock and the start of play.
    LevelScript::After(*this, 3, [this] {
        vel::Tween::MoveY(stalker->transform(), kStalkerUpY, kStalkerUpSeconds).OnComplete(LevelScript::Bound(*this, [this] {
            Animate(stalkerAnim, "Take_Picture", true);
            LevelScript::Play(shutterSound, true);
        }));
    });
    LevelScript::After(*this, 4, [this] {
        if (MCController* heroine = mcController.get()) {
            heroine->setEmotionSkin("Emotions/Shock");
            heroine->PlayAnimation("Shock", true);
        }
        Step2();
    });
}

void Level9Controller::Step2() {
    // Opens Update: rubbing before this moment has no effect.
    isPlayable = true;
    LevelScript::Show(hintObject);
}

void Level9Controller::Update() {
    if (!isPlayable) return;
    vel::Input& input = vel::Input::current();
    if (LevelScript::HeldInWorld()) {
        // The flag makes the rustle start once per hold. Without it the sound would be started
        // again on every frame the finger stays down.
        if (!rustling_) {
            rustling_ = true;
            LevelScript::Play(rustleSound, true);
        }
        LevelScript::Hide(hintObject);
        vel::Vector2 at{input.mousePosition().x, input.mousePosition().y};
        // Both ends of the stroke are the same point, so each held frame stamps once, at the
        // pointer's current place.
        Stamp(at, at);
    } else if (rustling_) {
        rustling_ = false;
        LevelScript::Stop(rustleSound);
    }
    // Checked every frame: the last stroke may finish the bush after the finger has lifted.
    if (destructible->RemainingAlphaRatio() < kClearedBelow) Step3();
}

// The first stroke also loads the stamp, through StampTexture.
void Level9Controller::Stamp(vel::Vector2 from, vel::Vector2 to) {
    LevelScript::StampStroke(StampTexture(), from, to, kStampSize);
}

// Loads the stamp on first use and keeps it in stamp_, so later strokes reuse it. The fallback is
// kept the same way, which means a bad picture is reported once and not on every stroke. The
// returned reference points into this controller and must not outlive it.
const vel::StampShape& Level9Controller::StampTexture() {
    if (!stamp_) {
        // An unset path skips the load and goes straight to the fallback below.
        stamp_ = stampText.empty() ? std::nullopt : vel::DestructibleSprite::LoadStamp(stampText);
        if (!stamp_) {
            // The bush must still be rubbable: erase the whole square.
            vel::Log::Errorf("{}: field 'stampText' names no readable picture ({}); stamping solid squares", Describe(),
                             stampText.empty() ? "unset" : stampText.path);
            stamp_ = vel::StampShape::Solid();
        }
    }
    return *stamp_;
}

void Level9Controller::Step3() {
    // Update called this and would call it again next frame, as the bush stays cleared. Clearing
    // isPlayable makes the ending run once.
    isPlayable = false;
    // Update no longer reaches its release branch, so the flag is reset here, along with the sound
    // it stands for.
    rustling_ = false;
    // The rustle under the finger and the shutter end with the rubbing.
    LevelScript::StopAllSounds();
    stalker->transform().set_localEulerAngles({0, 0, 0});
    Animate(stalkerAnim, "Run_Away", true);
    vel::Tween::MoveX(stalker->transform(), kStalkerFleeX, kStalkerFleeSeconds)
        .OnComplete(LevelScript::Bound(*this, [this] { LevelScript::Hide(stalker); }));
    if (MCController* heroine = mcController.get()) {
        heroine->setEmotionSkin("Emotions/Joke");
        heroine->PlayAnimation("Idle", true);
    }
    // The stalker needs 3 to leave, so the couple sets off one second after he is gone.
    LevelScript::After(*this, 4, [this] {
        // Undoes the half turn about y given in Start, so that he faces the way they walk.
        if (boy_) boy_->transform().set_localEulerAngles({0, 0, 0});
        MCController* heroine = mcController.get();
        if (heroine) {
            heroine->setShooesSkin("Shoes/High_Heels_Walk");
            heroine->PlayAnimation("Walk_Hold_Hand", true);
        }
        Animate(boyAnim, "Walk_Hold_Hand", true);
        LevelScript::Play(footstepSound, true);
        // The win normally comes when the boy's walk completes. With either figure missing that
        // walk is not started, so the result is shown at once and the level can still end.
        if (!heroine || !boy_) {
            LevelManager::Instance().ShowResult(&GameScreen->transform(), Result::True);
            return;
        }
        // Keeps the gap between the two while they walk. With the heroine at 0.5 and the boy at 2,
        // she goes to 10 and he to 2 - 0.5 + 10 = 11.5 in the same time, so they stay 1.5 apart
        // and their hands stay together.
        float heroineX = heroine->transform().position().x, boyX = boy_->transform().position().x;
        vel::Tween::MoveX(heroine->transform(), kCoupleLeaveX, kCoupleLeaveSeconds);
        vel::Tween::MoveX(boy_->transform(), boyX - heroineX + kCoupleLeaveX, kCoupleLeaveSeconds)
            .OnComplete(LevelScript::Bound(*this, [this] {
                LevelManager::Instance().ShowResult(&GameScreen->transform(), Result::True);
            }));
    });
}
