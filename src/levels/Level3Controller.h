#pragma once
// Level 3, slap or phone: in a park the partner and the other girl kiss; he runs off and she
// challenges the heroine. The player taps one of two cards. The slap starts a fight the heroine
// loses (the level is lost); the phone calls her two friends, who take the girl on while she walks
// off smiling (the level is won).
#include "frame/LevelBaseController.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace vel {
class SkeletonAnimation;
}
class MCController;

class Level3Controller : public LevelBaseController {
public:
    vel::Ref<vel::GameObject> GameScreen;
    vel::Ref<vel::GameObject> boy1;
    vel::Ref<vel::SkeletonAnimation> boy1Anim;
    vel::Ref<vel::GameObject> girl1;
    vel::Ref<vel::SkeletonAnimation> girl1Anim;
    vel::Ref<vel::GameObject> boxSlap;
    vel::Ref<vel::GameObject> boxMobile;
    vel::Ref<MCController> mcController;  ///< set by code
    vel::Ref<vel::GameObject> MCObject;
    vel::Ref<vel::GameObject> fight_MCvsGirl;
    vel::Ref<vel::GameObject> fight_QCvsGirl;
    vel::Ref<vel::GameObject> QC_Boy, QC_Girl;
    vel::AssetPath kissSound, surpiseSound, maleRunSound, maleBreathSound, womanSmirkSound, clickSound, SlapSound,
        FightingSound, dialUpSound, runSound, crySound, womanLaughingSound;
    vel::Ref<vel::GameObject> hintObject;

    void Start() override;
    void Update() override;
    void Step1();
    void Step2();
    /// The slap: a fight she loses.
    void Step3();
    /// The phone: her friends come, and she wins.
    void Step4();

    void Fields(vel::FieldVisitor& f) override;

private:
    static void Animate(const vel::Ref<vel::SkeletonAnimation>& figure, const char* animation, bool loop);
    static void Animate(const vel::Ref<vel::GameObject>& figure, const char* animation, bool loop);
};
