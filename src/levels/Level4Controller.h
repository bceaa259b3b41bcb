#pragma once
// Level 4, the pipes: she cries, her friend talks her into a night out, and before the shower
// can run the player joins the two hot ends and the two cold ends of the pipes; she comes out in
// a towel. Nothing can be lost: a line dropped anywhere but on its partner end just disappears.
#include "frame/LevelBaseController.h"
#include "levels/MCController.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/scene/LineRenderer.h"
#include "platform/ui/Label.h"

class Level4Controller : public LevelBaseController {
public:
    /// Pointer z of the rubber band: in front of the whole puzzle.
    static constexpr float kLineZ = -13;
    static constexpr float kStep4Delay = 2;

    vel::Ref<vel::GameObject> IntroScreen;
    vel::Ref<vel::GameObject> GameScreen;
    vel::Ref<vel::GameObject> chatBubble;
    vel::Ref<vel::Label> textContent;
    vel::Ref<vel::GameObject> mainCharacter;
    vel::Ref<MCController> mcController;
    vel::Ref<vel::GameObject> chatBubble2;
    vel::Ref<vel::Label> textContent2;
    vel::Ref<vel::GameObject> mainCharacter2;
    vel::Ref<vel::GameObject> mainCharacter3;
    vel::Ref<vel::GameObject> mainPlay;
    vel::Ref<vel::GameObject> red1, red2;
    vel::Ref<vel::GameObject> blue1, blue2;
    vel::Ref<vel::GameObject> CharShower;
    vel::Ref<vel::GameObject> SmokeShower;
    vel::Ref<vel::GameObject> lineRed, lineBlue;
    vel::Ref<vel::LineRenderer> lineConnect;
    vel::AssetPath crySound, smirkSound, footStep, waterDrop, tubeRight, shower, footStepWater;
    vel::Ref<vel::GameObject> hintObject;
    bool isPress = false;
    bool isConnectRed = false, isConnectBlue = false;
    vel::Ref<vel::GameObject> tempObj1, tempObj2;

    void Start() override;
    void Update() override;
    void Step1();
    void Step2();
    void Step3();
    void Step4();

    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void PressPipe();
    void DragLine();
    void ReleasePipe();
    void ShowFinishedLines();
    /// The ends of a connection not made yet: red with red, blue with blue, never one end twice.
    bool Joins(vel::GameObject* from, vel::GameObject* to, const vel::Ref<vel::GameObject>& a,
               const vel::Ref<vel::GameObject>& b) const;
    bool StartsLine(vel::GameObject* end) const;
};
