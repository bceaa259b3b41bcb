#pragma once
// Level 12, the dress: at a café the boy waits; in her dressing room she picks a leaf dress
// (through a confirmation dialog) or a red dress (for a watched video); then they kiss.
#include "frame/LevelBaseController.h"
#include "levels/MCController.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/scene/SkeletonAnimation.h"
#include "platform/scene/SpriteRenderer.h"

class NoVideoNote;

class Level12Controller : public LevelBaseController {
public:
    static constexpr const char* kDressPrefKey = "Selected_Dress";
    static constexpr float kWinDelay = 6;  // from the final fade's start
    /// Alpha of the video dress while no video is ready.
    static constexpr float kDimmedAlpha = 0.45f;

    vel::Ref<vel::GameObject> GameIntro;
    vel::Ref<vel::GameObject> GameScene_1;
    vel::Ref<vel::GameObject> GameScene_End;
    vel::Ref<vel::GameObject> mcParentIntro;
    vel::Ref<vel::GameObject> mcParentScene1;
    vel::Ref<vel::GameObject> mcParentSceneEnd;
    vel::Ref<MCController> mcController;
    vel::AssetPath boyNgheoCharacterPrefab;
    vel::AssetPath boyGiauCharacterPrefab;
    vel::Ref<vel::GameObject> boyParentIntro;
    vel::Ref<vel::GameObject> boyParentScene1;
    vel::Ref<vel::GameObject> boyParentSceneEnd;
    vel::Ref<vel::SkeletonAnimation> boyAnim;
    vel::Ref<vel::GameObject> bubbleChat1;
    vel::Ref<vel::GameObject> bubbleChat2;
    vel::Ref<vel::GameObject> closePopupButton;
    vel::Ref<vel::GameObject> confirmPopupButton;
    vel::Ref<vel::GameObject> leafDressButton;
    vel::Ref<vel::GameObject> sexyDressButton;
    vel::Ref<vel::GameObject> confirmDialog;
    /// The video dress's drawings, dimmed while no video is ready.
    std::vector<vel::Ref<vel::SpriteRenderer>> videoDressArt;
    /// "No video right now", shown when the video dress is tapped without a video; the HUD's when unset.
    vel::Ref<NoVideoNote> noVideoNote;
    vel::AssetPath cafeSound, footStepSound, dressSound, kissSound, clickSound;

    void Start() override;
    void Update() override;
    void Step1();
    void Step2();
    void Step3();

    void Fields(vel::FieldVisitor& f) override;

private:
    void OnTap(vel::GameObject& tapped);
    void AskForVideo();
    /// Both choices end with the dress on and her walk out of the room.
    void WearDress(int stored, const char* clothes, bool walkShoes);
    void DimVideoDress();

    bool videoPending_ = false;
    bool dressChosen_ = false;
    bool step3Started_ = false;
};
