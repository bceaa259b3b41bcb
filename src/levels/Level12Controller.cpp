/*
 * Plays a café scene, a dress choice and a kiss scene, moving one heroine from parent to parent as
 * the scenes change. Start() places both figures and calls Step1(), which leads to Step2() when
 * her walk ends. Step2() opens input, and Update() then passes taps to OnTap(). A choice reaches
 * WearDress() through the confirmation dialog or through a rewarded video, and her second walk
 * leads to Step3() and the result. Three private flags keep the video request, the dress choice
 * and the last step from overlapping or repeating.
 */
#include "levels/Level12Controller.h"

#include "ads/AdsManager.h"
#include "analytics/VelmoraPopupName.h"
#include "frame/LevelManager.h"
#include "levels/ChosenBoy.h"
#include "levels/LevelScript.h"
#include "platform/app/PlayerPrefs.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "screens/HUDPanelController.h"
#include "screens/NoVideoNote.h"
#include "util/BoundAction.h"

VEL_REGISTER_COMPONENT(Level12Controller);

namespace {
constexpr vel::Vector3 kHeroinePosition{0.22f, -3.36f, 0};
constexpr float kHeroineScale = 0.2f;
constexpr float kIntroExitX = 10;
constexpr float kRoomExitX = -7;
constexpr vel::Vector3 kKissHeroine{-0.17f, -4.77f, 0};
constexpr float kKissHeroineScale = 0.28f;
constexpr vel::Vector3 kKissBoy{-0.3f, -4.67f, 0};
constexpr float kKissBoyScale = 0.26f;
// The button name stays the one of level 7: it is the analytics vocabulary of the video boy.
const std::string kVideoButton = "Level7_Button";
}  // namespace

// Prepares the figures while all three scenes are still hidden, so Step1() can reveal the first
// one under its fade. The boy may be missing, which is why each later use of boyAnim is guarded.
void Level12Controller::Start() {
    // A retry mid-walk must not carry the old level's footsteps into the café.
    LevelScript::StopAllSounds();
    boyAnim = ChosenBoy::Place(boyNgheoCharacterPrefab, boyGiauCharacterPrefab, boyParentIntro->transform(),
                               LevelScript::kFaceRight, Describe());
    if (boyAnim) boyAnim->sortingOrder = 5;
    mcController =
        LevelScript::TakeHeroine(*this, mcParentIntro, kHeroinePosition, kHeroineScale, LevelScript::kFaceRight);
    mcController->mcAnimation->sortingOrder = 6;
    GameIntro->SetActive(false);
    GameScene_1->SetActive(false);
    GameScene_End->SetActive(false);
    Step1();
}

// The timers count from this call, not from the end of the fade. The bubble shows at 1 s and goes
// at 1 + 2 = 3 s, when a 2 s walk begins, so Step2() starts after about 5 s.
void Level12Controller::Step1() {
    vel::Log::Info("Step 1");
    LevelScript::Fade(*this, [this] {
        if (boyAnim) boyAnim->state().SetAnimation(0, "Sit", true);
        mcController->transform().set_localEulerAngles(LevelScript::kFaceLeft);
        mcController->setClothesSkin("Clothes/Night_Club_Dress");
        mcController->setShooesSkin("Shoes/High_Heels_Idle");
        mcController->setEmotionSkin("Emotions/Shy");
        mcController->PlayAnimation("Idle_2", true);
        GameIntro->SetActive(true);
        LevelScript::Play(cafeSound, true);
    });
    LevelScript::After(*this, 1, [this] {
        bubbleChat1->SetActive(true);
        LevelScript::After(*this, 2, [this] {
            bubbleChat1->SetActive(false);
            mcController->setShooesSkin("Shoes/High_Heels_Walk");
            mcController->PlayAnimation("Walk", true);
            mcController->transform().set_localEulerAngles(LevelScript::kFaceRight);
            LevelScript::Play(footStepSound, true);
            // Step2() hangs on the end of the walk and not on a timer, so a change to the walk's
            // length moves the scene change with it.
            vel::Tween::MoveX(mcController->transform(), kIntroExitX, 2).OnComplete(BoundAction::To(*this, [this] {
                Step2();
            }));
        });
    });
}

// Swaps the café for the dressing room inside the fade. The footsteps loop is stopped there too,
// so it lasts until the picture changes.
void Level12Controller::Step2() {
    LevelScript::Fade(*this, [this] {
        GameIntro->SetActive(false);
        LevelScript::Stop(cafeSound);
        LevelScript::Stop(footStepSound);
        mcController->setShooesSkin("Shoes/High_Heels_Idle");
        mcController->PlayAnimation("Idle", true);
        mcController->transform().SetParent(&mcParentScene1->transform(), false);
        // The walk left her far to the right; zeroing the local position puts her at the new
        // parent's origin.
        mcController->transform().set_localPosition({0, 0, 0});
        GameScene_1->SetActive(true);
    });
    LevelScript::After(*this, 2, [this] { bubbleChat2->SetActive(true); });
    // Input opens in the same callback that shows the dresses, one second after the bubble, so
    // earlier taps do nothing.
    LevelScript::After(*this, 3, [this] {
        leafDressButton->SetActive(true);
        sexyDressButton->SetActive(true);
        isPlayable = true;
    });
}

// The dimming comes before the input check, so the video dress keeps its right look even on frames
// without a tap.
void Level12Controller::Update() {
    DimVideoDress();
    if (!isPlayable || !LevelScript::ReleasedInWorld()) return;
    if (vel::GameObject* tapped = LevelScript::Tapped()) OnTap(*tapped);
}

// Asks for the ad state on each frame the dress is visible, so the drawings brighten or dim as
// soon as it changes. Only alpha is written; the tint set in the scene stays.
void Level12Controller::DimVideoDress() {
    if (videoDressArt.empty() || !sexyDressButton || !sexyDressButton->activeInHierarchy()) return;
    float alpha = AdsManager::Instance()->HaveAds() ? 1.0f : kDimmedAlpha;
    for (auto& art : videoDressArt)
        if (art) art->color.a = alpha;
}

// Compares the tapped object by identity with the four buttons and ignores others. Input stays
// open while the dialog is up, because its two buttons are served here as well. Opening the dialog
// hides both dresses and closing it brings them back.
void Level12Controller::OnTap(vel::GameObject& tapped) {
    if (&tapped == leafDressButton.get()) {
        LevelScript::Play(clickSound, false);
        sexyDressButton->SetActive(false);
        leafDressButton->SetActive(false);
        confirmDialog->SetActive(true);
    } else if (&tapped == sexyDressButton.get()) {
        AskForVideo();
    } else if (&tapped == closePopupButton.get()) {
        LevelScript::Play(clickSound, false);
        sexyDressButton->SetActive(true);
        leafDressButton->SetActive(true);
        confirmDialog->SetActive(false);
    } else if (&tapped == confirmPopupButton.get()) {
        LevelScript::Play(clickSound, false);
        confirmDialog->SetActive(false);
        WearDress(0, "Clothes/Leaf_Dress", true);
    }
}

// Without a ready video this ends in a note and leaves the flags alone, so the player can try
// again or take the other dress.
void Level12Controller::AskForVideo() {
    AdsManager& ads = *AdsManager::Instance();
    if (!ads.HaveAds()) {
        // The same note as the HUD's own video buttons, unless the template names another.
        NoVideoNote* note = noVideoNote.get();
        // The HUD's note is used only when the level has none of its own and the HUD panel exists.
        // If neither is found, the tap has no visible effect.
        if (!note && LevelManager::Instance().uiPanelControl) note = LevelManager::Instance().uiPanelControl->noVideoNote.get();
        if (note) note->Show();
        return;
    }
    // One request at a time: a second tap while the video plays must not pay twice.
    if (videoPending_ || dressChosen_) return;
    // Set before the request goes out. Were it set afterwards, a callback that ran at once would
    // clear it too early and the button would stay blocked.
    videoPending_ = true;
    LevelScript::Play(clickSound, false);
    ads.ShowRewardVideo(
        VelmoraPopupName::GAME_PLAY, kVideoButton, BoundAction::To(*this, [this] {
            videoPending_ = false;
            WearDress(1, "Clothes/Red_Dress", false);
        }),
        BoundAction::To(*this, [this] {
            // Failing and skipping only lift the block. dressChosen_ is still false, so a new
            // request or the leaf dress remains possible.
            videoPending_ = false;
            vel::Log::Info("fail video");
        }),
        BoundAction::To(*this, [this] {
            videoPending_ = false;
            vel::Log::Info("skip video");
        }));
}

// The first choice wins: once the leaf dress has stored 0, a later call with 1 returns before it
// touches the saved value, her clothes or the walk. The flag is needed because isPlayable stays
// true until Step3().
void Level12Controller::WearDress(int stored, const char* clothes, bool walkShoes) {
    if (dressChosen_) return;
    dressChosen_ = true;
    vel::PlayerPrefs::SetIntNow(kDressPrefKey, stored);
    sexyDressButton->SetActive(false);
    leafDressButton->SetActive(false);
    mcController->setClothesSkin(clothes);
    bubbleChat2->SetActive(false);
    LevelScript::Play(dressSound, false);
    // One second to show the dress and one second of walking, so Step3() begins about 2 s after
    // the choice.
    LevelScript::After(*this, 1, [this, walkShoes] {
        mcController->transform().set_localEulerAngles(LevelScript::kFaceLeft);
        // The video dress keeps her standing shoes, as the scene was first made.
        if (walkShoes) mcController->setShooesSkin("Shoes/High_Heels_Walk");
        mcController->PlayAnimation("Walk", true);
        LevelScript::Play(footStepSound, true);
        vel::Tween::MoveX(mcController->transform(), kRoomExitX, 1).OnComplete(BoundAction::To(*this, [this] {
            Step3();
        }));
    });
}

// A second run would start another fade and show the result twice, hence the flag.
void Level12Controller::Step3() {
    if (step3Started_) return;
    step3Started_ = true;
    isPlayable = false;
    LevelScript::Fade(*this, [this] {
        GameScene_1->SetActive(false);
        LevelScript::Stop(footStepSound);
        vel::Transform& heroine = mcController->transform();
        heroine.SetParent(&mcParentSceneEnd->transform(), false);
        // Position and scale are both set anew, because she arrives from the room's exit and at
        // the smaller scale of 0.2.
        heroine.set_localPosition(kKissHeroine);
        heroine.set_localScale({kKissHeroineScale, kKissHeroineScale, kKissHeroineScale});
        if (boyAnim) {
            vel::Transform& boy = boyAnim->transform();
            boy.SetParent(&boyParentSceneEnd->transform(), false);
            boy.set_localPosition(kKissBoy);
            boy.set_localScale({kKissBoyScale, kKissBoyScale, kKissBoyScale});
            boyAnim->state().SetAnimation(0, "Kiss", true);
        }
        mcController->setShooesSkin("Shoes/High_Heels_Idle");
        mcController->setEmotionSkin("Emotions/Kiss");
        mcController->PlayAnimation("Idle", true);
        GameScene_End->SetActive(true);
        LevelScript::Play(kissSound, false);
    });
    // The wait includes the fade, so the result comes about 2 + 6 = 8 s after the dress was
    // chosen.
    LevelScript::After(*this, kWinDelay, [this] {
        LevelManager::Instance().ShowResult(&GameScene_End->transform(), Result::True);
    });
}

// Visits the inherited fields first, then this level's own under their names. The three private
// flags are left out and start from their initialisers.
void Level12Controller::Fields(vel::FieldVisitor& f) {
    LevelBaseController::Fields(f);
    f("GameIntro", GameIntro)("GameScene_1", GameScene_1)("GameScene_End", GameScene_End);
    f("mcParentIntro", mcParentIntro)("mcParentScene1", mcParentScene1)("mcParentSceneEnd", mcParentSceneEnd);
    f("mcController", mcController);
    f("boyNgheoCharacterPrefab", boyNgheoCharacterPrefab)("boyGiauCharacterPrefab", boyGiauCharacterPrefab);
    f("boyParentIntro", boyParentIntro)("boyParentScene1", boyParentScene1)("boyParentSceneEnd", boyParentSceneEnd);
    f("boyAnim", boyAnim)("bubbleChat1", bubbleChat1)("bubbleChat2", bubbleChat2);
    f("closePopupButton", closePopupButton)("confirmPopupButton", confirmPopupButton);
    f("leafDressButton", leafDressButton)("sexyDressButton", sexyDressButton)("confirmDialog", confirmDialog);
    f("videoDressArt", videoDressArt)("noVideoNote", noVideoNote);
    f("cafeSound", cafeSound)("footStepSound", footStepSound)("dressSound", dressSound)("kissSound", kissSound);
    f("clickSound", clickSound);
}
