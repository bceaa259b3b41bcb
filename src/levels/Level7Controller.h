#pragma once
// Level 7, choosing a partner: two boys walk up to the heroine outside the club and pitch
// themselves; a heart badge over each is the choice. The modest boy goes through a dialog, the
// rich one costs a watched rewarded video. The choice is stored for the levels that follow and
// decides whom she walks to, shy, under a cloud of hearts, while the other one droops.
#include <string_view>

#include "frame/LevelBaseController.h"
#include "levels/MCController.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/scene/SkeletonAnimation.h"
#include "platform/ui/Label.h"

class Level7Controller : public LevelBaseController {
public:
    // Texts of the heroine's bubble, by key: one text in every interface language.
    static constexpr std::string_view kHappierKey = "level_7_happier";
    static constexpr std::string_view kWhoKey = "level_7_who";
    static constexpr std::string_view kFunKey = "level_7_fun";

    vel::Ref<vel::GameObject> GameScreen;
    vel::Ref<vel::GameObject> mainCharacter;
    vel::Ref<MCController> mcController;
    vel::Ref<vel::GameObject> mcTalk;
    vel::Ref<vel::Label> mcTalkText;
    vel::Ref<vel::GameObject> mcTalk2;
    vel::Ref<vel::GameObject> boyNgheo;
    vel::Ref<vel::SkeletonAnimation> boyNgheoAnim;
    vel::Ref<vel::GameObject> boyNgheoTalk;
    vel::Ref<vel::GameObject> boyGiau;
    vel::Ref<vel::SkeletonAnimation> boyGiauAnim;
    vel::Ref<vel::GameObject> boyGiauTalk;
    vel::Ref<vel::GameObject> boyNgheoButton;
    vel::Ref<vel::GameObject> boyGiauButton;
    vel::Ref<vel::GameObject> boyNgheoConfirmDialog;
    vel::Ref<vel::GameObject> boyNgheoConfirmDialog_Close;
    vel::Ref<vel::GameObject> boyNgheoConfirmDialog_OK;
    vel::Ref<vel::GameObject> heart_effect;
    vel::AssetPath footStepSound, girlSmirk, boyHeySound, clickSound, manSadSound, girlHappy;

    void Step1();
    void Step2();
    void Step3();
    /// A rewarded video for the rich boy has been asked for and has not answered yet.
    bool videoPending() const { return videoPending_; }

    void Start() override;
    void Update() override;
    void Fields(vel::FieldVisitor& f) override;

private:
    void Choose(vel::GameObject& tapped);
    void AskForVideo();
    void OnVideoFinished();
    void Say(std::string_view key);
    void EndingWithNgheo();
    void EndingWithGiau();
    void ShowVideoPrice();

    bool videoPending_ = false;
    bool step3Ran_ = false;
};
