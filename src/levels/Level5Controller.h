#pragma once
// Level 5, the new dress: the player drags the towel off the heroine (far enough, or it goes back
// on her) and then the night-club dress onto her; it snaps on while the finger is still down.
#include <array>
#include <string_view>
#include <utility>

#include "frame/LevelBaseController.h"
#include "levels/MCController.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

class Level5Controller : public LevelBaseController {
public:
    enum class Level5Phase { Phase1 = 0, Phase2 = 1 };

    /// The towel must leave her by more than this (world units in the scene plane).
    static constexpr float kTowelRemoveDistance = 2;
    /// The dress snaps on once it is nearer than this to where it belongs.
    static constexpr float kDressSnapDistance = 0.5f;
    /// Depth of a held piece (above her) and of the towel back on her (behind her own drawing).
    static constexpr float kDragZ = -5;
    static constexpr float kTowelRestZ = 7;

    vel::Ref<vel::GameObject> GameScreen;
    vel::Ref<vel::GameObject> mainCharacter;
    vel::Ref<MCController> mcController;
    vel::Ref<vel::GameObject> chatBubble;
    vel::Ref<vel::Label> chatText;
    vel::Ref<vel::GameObject> oldDress;
    vel::Ref<vel::GameObject> newDress;
    vel::Ref<vel::GameObject> towel;
    vel::Ref<vel::GameObject> correctOldDress;
    vel::Ref<vel::GameObject> correctPos;
    vel::Ref<vel::GameObject> hintObject;
    Level5Phase currentPhase = Level5Phase::Phase1;
    vel::AssetPath humbleWomanSound, changeClothSound;
    bool isPressed = false;

    void Start() override;
    void Update() override;
    void Step1();
    void Step2();
    void Step3();

    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void TakeTowelOff();
    void PutDressOn();
    /// Moves a held piece to the pointer, lifted above the scene.
    void FollowPointer(vel::GameObject& piece);
};

template <> struct vel::EnumNames<Level5Controller::Level5Phase> {
    static constexpr std::array<std::pair<std::string_view, Level5Controller::Level5Phase>, 2> values{{
        {"Phase1", Level5Controller::Level5Phase::Phase1},
        {"Phase2", Level5Controller::Level5Phase::Phase2},
    }};
};
