#pragma once
// Level 1, the picture: at dusk the heroine waits by the phone, speaks, turns angry and walks
// off; at her desk she puts on her glasses and a photo appears beside the evidence board. The
// player drags the photo into the board's empty frame; it snaps, she speaks, and the level is won.
#include "frame/LevelBaseController.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

class MCController;

class Level1Controller : public LevelBaseController {
public:
    /// The photo is placed once it is this close to the frame (world units, in x and y).
    static constexpr float kSnapDistance = 0.5f;

    vel::Ref<vel::GameObject> IntroScreen;
    vel::Ref<vel::GameObject> GameScreen;
    vel::Ref<MCController> mcController;  ///< set by code
    vel::Ref<vel::GameObject> mainCharacter;
    vel::Ref<vel::GameObject> chatBubble;
    vel::Ref<vel::GameObject> screenThought;
    vel::Ref<vel::GameObject> correctScreenPos;
    vel::Ref<vel::GameObject> mainCharacterGamePlay;
    vel::Ref<vel::GameObject> chatBubble2;
    vel::AssetPath footStepSound, noticeSound, Scan1Sound, Scan2Sound, Scan3Sound, WearGlassSound;
    vel::Ref<vel::GameObject> hintObject;

    void Start() override;
    void Update() override;
    void Step1();
    void Step2();
    void Step3();

    void Fields(vel::FieldVisitor& f) override;
};
