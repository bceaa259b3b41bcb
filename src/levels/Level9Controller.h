#pragma once
// Level 9, the photographer: while the couple chats, a stalker pops up behind a bush and snaps
// pictures of them. Rubbing the bush away leaves him exposed; he flees, she laughs, and the couple
// walks off hand in hand.
#include <optional>

#include "frame/LevelBaseController.h"
#include "levels/MCController.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/destructible/StampShape.h"
#include "platform/scene/DestructibleSprite.h"
#include "platform/scene/SkeletonAnimation.h"

class Level9Controller : public LevelBaseController {
public:
    /// The bush is gone once less than this share of its picture is left.
    static constexpr float kClearedBelow = 0.1f;
    /// Side of the square stamped at the finger, world units.
    static constexpr float kStampSize = 5;

    vel::Ref<vel::GameObject> GameScreen;
    vel::Ref<vel::GameObject> mainCharacter;
    vel::Ref<MCController> mcController;
    vel::AssetPath boyNgheoCharacterPrefab, boyGiauCharacterPrefab;
    vel::Ref<vel::GameObject> boyChacracter;
    vel::Ref<vel::SkeletonAnimation> boyAnim;
    vel::Ref<vel::GameObject> stalker;
    vel::Ref<vel::SkeletonAnimation> stalkerAnim;
    vel::Ref<vel::DestructibleSprite> destructible;
    /// A PNG whose alpha is the shape each stamp erases.
    vel::AssetPath stampText;
    vel::Ref<vel::GameObject> hintObject;
    /// The camera's shutter, looping while he takes pictures; leaves rustling under the finger;
    /// the couple's footsteps as they leave.
    vel::AssetPath shutterSound, rustleSound, footstepSound;

    void Step1();
    void Step2();
    void Step3();
    /// Erases every destructible sprite along the stroke from `from` to `to` (screen positions).
    void Stamp(vel::Vector2 from, vel::Vector2 to);

    void Start() override;
    void Update() override;
    void Fields(vel::FieldVisitor& f) override;

private:
    const vel::StampShape& StampTexture();

    vel::Ref<vel::GameObject> boy_;  ///< the chosen boy's own object, below boyChacracter
    std::optional<vel::StampShape> stamp_;
    bool rustling_ = false;
};
