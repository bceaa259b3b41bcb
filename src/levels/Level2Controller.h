#pragma once
// Level 2, the wall: at night the angry heroine knocks at a door and calls out. The player rubs
// the bricks away until less than three tenths are left, revealing her partner and the other
// girl kissing inside; the rest of the wall vanishes and the level is won.
#include <optional>

#include "frame/LevelBaseController.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/destructible/StampShape.h"

namespace vel {
class DestructibleSprite;
}
class MCController;

class Level2Controller : public LevelBaseController {
public:
    /// The level ends once less than this share of the picture's solid pixels is left.
    static constexpr float kFinishRatio = 0.3f;
    /// Each stamp erases this many world units square around the pointer.
    static constexpr float kStampSize = 5;

    vel::Ref<vel::GameObject> GameScreen;
    vel::Ref<vel::GameObject> mainCharacter;
    vel::Ref<MCController> mcController;  ///< set by code
    vel::Ref<vel::GameObject> chatBubble;
    vel::Ref<vel::GameObject> classWall;
    vel::Ref<vel::DestructibleSprite> destructible;
    /// The stamp's shape: a PNG's alpha, or a vector shape ("Sprites/RubBrush").
    vel::AssetPath stampText;
    vel::AssetPath doorKnockSound, eraseSound, noticeSound;
    vel::Ref<vel::GameObject> hintObject;
    bool isErase = false;  ///< set by code: a rub is under way

    void Start() override;
    void Update() override;
    void Step1();
    void Step2();
    void Step3();
    /// Stamps every destructible sprite between two screen positions.
    void Stamp(vel::Vector2 from, vel::Vector2 to);

    void Fields(vel::FieldVisitor& f) override;

private:
    std::optional<vel::StampShape> stamp_;
};
