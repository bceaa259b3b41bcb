/*
 * Plays a timed scene, waits for one choice between two boys and plays the ending that goes with
 * it. Start checks the references, takes over the heroine and runs Step1, whose delayed callbacks
 * lead to Step2, where isPlayable opens the level to input. From then on Update hands taps to
 * Choose, and both the dialog and the rewarded video store their answer in ChosenBoy before
 * calling Step3. Step3 reads the answer back from there, so storing has to come first. step3Ran_
 * makes the first answer final, since a video may still finish after the dialog was confirmed.
 */
#include "levels/Level7Controller.h"

#include "ads/AdsManager.h"
#include "analytics/VelmoraPopupName.h"
#include "frame/LevelManager.h"
#include "levels/ChosenBoy.h"
#include "levels/LevelScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "screens/HUDPanelController.h"
#include "screens/LocalizeHelper.h"
#include "screens/Localization.h"
#include "screens/NoVideoNote.h"

VEL_REGISTER_COMPONENT(Level7Controller);

namespace {

constexpr vel::Vector3 kHeroinePosition{0.29f, -3.51f, 0};
constexpr float kHeroineScale = 0.21f;
constexpr float kWalkInX = 0, kWalkInSeconds = 2;
constexpr float kNgheoStopX = -2.9f, kGiauStopX = 2.9f, kBoyWalkSeconds = 2;
// She stops 1.9 short of the chosen boy on either side: at -1 when he stands at -2.9, at 1 when he
// stands at 2.9.
constexpr float kToNgheoX = -1, kToGiauX = 1, kToBoySeconds = 1;
constexpr vel::Vector3 kHeartsOverGiau{0.92f, 1.57f, -10};
constexpr const char* kVideoButton = "Level7_Button";

// Replaces whatever plays on track 0. An unset figure is skipped, so callers need no check of
// their own.
void Animate(const vel::Ref<vel::SkeletonAnimation>& figure, const char* animation, bool loop) {
    if (vel::SkeletonAnimation* s = figure.get()) s->state().SetAnimation(0, animation, loop);
}

}  // namespace

void Level7Controller::Fields(vel::FieldVisitor& f) {
    // The base class's fields are visited first, then this level's. The private flags
    // videoPending_ and step3Ran_ are left out, so a visitor does not see them.
    LevelBaseController::Fields(f);
    f("GameScreen", GameScreen)("mainCharacter", mainCharacter)("mcController", mcController)("mcTalk", mcTalk);
    f("mcTalkText", mcTalkText)("mcTalk2", mcTalk2)("boyNgheo", boyNgheo)("boyNgheoAnim", boyNgheoAnim);
    f("boyNgheoTalk", boyNgheoTalk)("boyGiau", boyGiau)("boyGiauAnim", boyGiauAnim)("boyGiauTalk", boyGiauTalk);
    f("boyNgheoButton", boyNgheoButton)("boyGiauButton", boyGiauButton)("boyNgheoConfirmDialog", boyNgheoConfirmDialog);
    f("boyNgheoConfirmDialog_Close", boyNgheoConfirmDialog_Close)("boyNgheoConfirmDialog_OK", boyNgheoConfirmDialog_OK);
    f("heart_effect", heart_effect)("footStepSound", footStepSound)("girlSmirk", girlSmirk)("boyHeySound", boyHeySound);
    f("clickSound", clickSound)("manSadSound", manSadSound)("girlHappy", girlHappy);
}

void Level7Controller::Start() {
    // Several of these objects are dereferenced later without a test, as in boyNgheo->transform(),
    // so nothing is started unless the check passes.
    if (!LevelScript::Check(*this, {{"GameScreen", bool(GameScreen)}, {"mainCharacter", bool(mainCharacter)},
                                    {"boyNgheo", bool(boyNgheo)}, {"boyGiau", bool(boyGiau)},
                                    {"boyNgheoButton", bool(boyNgheoButton)}, {"boyGiauButton", bool(boyGiauButton)},
                                    {"boyNgheoConfirmDialog", bool(boyNgheoConfirmDialog)}}))
        return;
    LevelScript::StopAllSounds();
    mcController =
        vel::Ref<MCController>(LevelScript::TakeHeroine(*this, mainCharacter, kHeroinePosition, kHeroineScale));
    // Stays hidden until the fade callback in Step1 has dressed the heroine and set her walking.
    LevelScript::Hide(GameScreen);
    Step1();
}

// The delays all count from this one call, not from each other, so moving one beat means checking
// its neighbours. For example, the heroine's walk starts at 2 and takes 2, so she stands at about
// 4, before her line at 5. Step2 follows at 13.
void Level7Controller::Step1() {
    vel::Log::Info("Step 1");
    LevelScript::Fade(*this, [this] {
        if (MCController* heroine = mcController.get()) {
            heroine->setClothesSkin("Clothes/Night_Club_Dress");
            heroine->setShooesSkin("Shoes/High_Heels_Walk");
            heroine->PlayAnimation("Walk", true);
        }
        LevelScript::Show(GameScreen);
        LevelScript::Play(footStepSound, true);
    });
    LevelScript::After(*this, 2, [this] {
        vel::Tween::MoveX(mainCharacter->transform(), kWalkInX, kWalkInSeconds).OnComplete(LevelScript::Bound(*this, [this] {
            // Ends the footsteps begun in the fade callback. It silences every other sound as
            // well, so a sound meant to last past her arrival must start after this point.
            LevelScript::StopAllSounds();
            if (MCController* heroine = mcController.get()) {
                heroine->setShooesSkin("Shoes/High_Heels_Idle");
                heroine->PlayAnimation("Idle", true);
            }
        }));
    });
    LevelScript::After(*this, 5, [this] {
        LevelScript::Play(girlSmirk);
        Say(kHappierKey);
        Animate(boyGiauAnim, "Walk", true);
        Animate(boyNgheoAnim, "Walk", true);
    });
    LevelScript::After(*this, 6, [this] {
        // He sets off at 6 and needs 2, so he arrives at about 8. Her bubble closes then, just as
        // the other boy starts to move.
        vel::Tween::MoveX(boyNgheo->transform(), kNgheoStopX, kBoyWalkSeconds).OnComplete(LevelScript::Bound(*this, [this] {
            LevelScript::Hide(mcTalk);
            Animate(boyNgheoAnim, "Idle", true);
        }));
    });
    LevelScript::After(*this, 8, [this] {
        vel::Tween::MoveX(boyGiau->transform(), kGiauStopX, kBoyWalkSeconds).OnComplete(LevelScript::Bound(*this, [this] {
            LevelScript::Play(boyHeySound);
            Animate(boyGiauAnim, "Idle", true);
        }));
    });
    LevelScript::After(*this, 9, [this] {
        LevelScript::Show(boyNgheoTalk);
        if (MCController* heroine = mcController.get()) {
            heroine->PlayAnimation("Thinking", true);
            // She turns to whoever is speaking: left at 9 for the boy standing at -2.9, right at
            // 11 for the one at 2.9.
            heroine->transform().set_localEulerAngles(LevelScript::kFaceLeft);
        }
    });
    LevelScript::After(*this, 11, [this] {
        LevelScript::Play(boyHeySound);
        LevelScript::Hide(boyNgheoTalk);
        LevelScript::Show(boyGiauTalk);
        if (MCController* heroine = mcController.get()) heroine->transform().set_localEulerAngles(LevelScript::kFaceRight);
    });
    LevelScript::After(*this, 13, [this] {
        LevelScript::Hide(boyNgheoTalk);
        LevelScript::Hide(boyGiauTalk);
        Say(kWhoKey);
        Step2();
    });
}

void Level7Controller::Step2() {
    LevelScript::Show(boyNgheoButton);
    LevelScript::Show(boyGiauButton);
    // Update returns early until this is set, so taps during the introduction cannot choose
    // anyone.
    isPlayable = true;
    // Run at once so that the badge has the right brightness as soon as it appears, without
    // waiting for the next Update.
    ShowVideoPrice();
}

void Level7Controller::Update() {
    if (!isPlayable) return;
    // Repeated every frame because a video can become available, or stop being so, while the
    // player is deciding.
    ShowVideoPrice();
    // A choice is made when the finger lifts, and only by a press meant for the scene.
    if (!LevelScript::ReleasedInWorld()) return;
    if (vel::GameObject* tapped = LevelScript::Tapped()) Choose(*tapped);
}

// Targets are compared by address, so an unset reference gives null and can never match the tapped
// object. Opening the dialog hides both badges and closing it brings them back. The video branch
// leaves them visible, because a failed or skipped video must leave the choice open.
void Level7Controller::Choose(vel::GameObject& tapped) {
    if (&tapped == boyNgheoButton.get()) {
        LevelScript::Hide(boyGiauButton);
        LevelScript::Hide(boyNgheoButton);
        LevelScript::Show(boyNgheoConfirmDialog);
    } else if (&tapped == boyGiauButton.get()) {
        AskForVideo();
    } else if (&tapped == boyNgheoConfirmDialog_OK.get()) {
        // 0 records the boy confirmed in this dialog, 1 in OnVideoFinished the one paid for by
        // video. Step3 picks its ending from the stored value, so the order of these calls
        // matters.
        ChosenBoy::Store(0);
        LevelScript::Hide(boyNgheoConfirmDialog);
        Step3();
    } else if (&tapped == boyNgheoConfirmDialog_Close.get()) {
        LevelScript::Hide(boyNgheoConfirmDialog);
        LevelScript::Show(boyGiauButton);
        LevelScript::Show(boyNgheoButton);
    }
}

void Level7Controller::AskForVideo() {
    if (videoPending_) return;  // the video already asked for pays once
    AdsManager* ads = AdsManager::Instance();
    // Covers a missing ads manager as well as no video being ready. Nothing is marked pending
    // here, so a later tap simply tries again.
    if (!ads || !ads->HaveAds()) {
        HUDPanelController* hud = LevelManager::Instance().uiPanelControl.get();
        if (NoVideoNote* note = hud ? hud->noVideoNote.get() : nullptr) note->Show();
        return;
    }
    // Set before the request goes out: if an answer arrived during the call itself, setting the
    // flag afterwards would leave it raised and block later requests. Each of the three callbacks
    // lowers it.
    videoPending_ = true;
    ads->ShowRewardVideo(std::string(VelmoraPopupName::GAME_PLAY), kVideoButton, LevelScript::Bound(*this, [this] { OnVideoFinished(); }),
                         LevelScript::Bound(*this, [this] {
                             videoPending_ = false;
                             vel::Log::Info("fail video");
                         }),
                         LevelScript::Bound(*this, [this] {
                             videoPending_ = false;
                             vel::Log::Info("skip video");
                         }));
}

void Level7Controller::OnVideoFinished() {
    videoPending_ = false;
    if (step3Ran_) return;  // the modest boy was chosen meanwhile: the choice stands
    ChosenBoy::Store(1);
    Step3();
}

void Level7Controller::Step3() {
    if (step3Ran_) return;
    step3Ran_ = true;
    // Closes Update, so no further tap reaches Choose while the ending plays.
    isPlayable = false;
    LevelScript::Play(clickSound);
    bool giau = ChosenBoy::IsGiau();
    LevelScript::Hide(mcTalk);
    // The choice is made: the badges go, whichever path led here.
    LevelScript::Hide(boyNgheoButton);
    LevelScript::Hide(boyGiauButton);
    if (giau)
        EndingWithGiau();
    else
        EndingWithNgheo();
    // Leaves room for either ending, whose delays start at the same moment: she walks from 1 to 2,
    // a bubble opens at 3, and the result comes at 5.
    LevelScript::After(*this, 5, [this] { LevelManager::Instance().ShowResult(&GameScreen->transform(), Result::True); });
}

void Level7Controller::EndingWithNgheo() {
    LevelScript::After(*this, 1, [this] {
        if (MCController* heroine = mcController.get()) {
            heroine->transform().set_localEulerAngles(LevelScript::kFaceLeft);
            heroine->setClothesSkin("Clothes/Night_Club_Dress");
            heroine->setShooesSkin("Shoes/High_Heels_Walk");
            heroine->PlayAnimation("Walk", true);
        }
        vel::Tween::MoveX(mainCharacter->transform(), kToNgheoX, kToBoySeconds).OnComplete(LevelScript::Bound(*this, [this] {
            if (MCController* heroine = mcController.get()) {
                heroine->setEmotionSkin("Emotions/Shy");
                heroine->setShooesSkin("Shoes/High_Heels_Idle");
                heroine->PlayAnimation("Shy", false);
            }
            // The hearts appear where the scene already has them. Only EndingWithGiau moves them
            // first.
            LevelScript::Show(heart_effect);
            Animate(boyGiauAnim, "Sad", false);
            LevelScript::Play(girlHappy);
            LevelScript::Play(manSadSound);
        }));
    });
    // This ending opens a bubble of its own, while the other one reuses mcTalk with a new text.
    LevelScript::After(*this, 3, [this] { LevelScript::Show(mcTalk2); });
}

void Level7Controller::EndingWithGiau() {
    LevelScript::After(*this, 1, [this] {
        if (MCController* heroine = mcController.get()) {
            heroine->transform().set_localEulerAngles(LevelScript::kFaceRight);
            heroine->setShooesSkin("Shoes/High_Heels_Walk");
            heroine->PlayAnimation("Walk", true);
        }
        // Moved when she sets off, while the hearts are shown only on her arrival, so they do not
        // jump across the screen.
        if (heart_effect) heart_effect->transform().set_localPosition(kHeartsOverGiau);
        vel::Tween::MoveX(mainCharacter->transform(), kToGiauX, kToBoySeconds).OnComplete(LevelScript::Bound(*this, [this] {
            if (MCController* heroine = mcController.get()) {
                heroine->setShooesSkin("Shoes/High_Heels_Idle");
                heroine->setEmotionSkin("Emotions/Shy");
                heroine->PlayAnimation("Shy", false);
            }
            LevelScript::Show(heart_effect);
            Animate(boyNgheoAnim, "Sad", false);
            LevelScript::Play(girlHappy);
            LevelScript::Play(manSadSound);
        }));
    });
    LevelScript::After(*this, 3, [this] { Say(kFunKey); });
}

void Level7Controller::Say(std::string_view key) {
    // Without a label the text is skipped, but the bubble still opens.
    if (vel::Label* text = mcTalkText.get()) {
        text->text = Korvel::Localization::Localization::Current().Get("localize", key);
        // The bubble's LocalizeHelper localizes again whenever it is shown: it must ask for this key.
        if (auto* localize = text->gameObject().GetComponent<LocalizeHelper>()) localize->Key = std::string(key);
    }
    // Comes last, so that the localizing set off by showing the bubble already finds the new key.
    LevelScript::Show(mcTalk);
}

void Level7Controller::ShowVideoPrice() {
    // The rich boy's badge looks like the HUD's video controls: dimmed while no video is ready.
    vel::GameObject* badge = boyGiauButton.get();
    // There is nothing to tint while the dialog has the badge hidden, or once Step3 has removed
    // it.
    if (!badge || !badge->activeInHierarchy()) return;
    AdsManager* ads = AdsManager::Instance();
    // Reads as (pending or ready) ? full : dimmed. A request under way keeps the badge bright even
    // if HaveAds turns false meanwhile, and a missing ads manager dims it. Dimming changes only
    // the look: a tap still reaches AskForVideo, which answers with the note.
    float alpha = videoPending_ || (ads && ads->HaveAds()) ? 1.0f : HUDPanelController::kDimmedAlpha;
    badge->VisitTree(true, [alpha](vel::GameObject& o) {
        // The alpha is overwritten, not multiplied, so repeating this every frame does not fade
        // the badge further.
        for (vel::SpriteRenderer* s : o.GetComponents<vel::SpriteRenderer>()) s->color.a = alpha;
        return true;
    });
}
