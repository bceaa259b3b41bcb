#pragma once
// The HUD's rating popup: asks the player to rate the game on the store. Either answer reloads
// the current level from its start, since the popup covered that level's opening.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

class RatePopup : public vel::Component {
public:
    static constexpr float kOpenSeconds = 0.25f;

    vel::Ref<vel::Button> nopeBtn;
    vel::Ref<vel::Button> rateBtn;
    /// The card that scales in when the popup opens; optional.
    vel::Ref<vel::GameObject> card;

    /// "Not now": the popup comes back at the next rating check.
    void Nope();
    /// Marks the player as having rated, saves it at once and opens the store page.
    void Rate();

    void Start() override;
    void OnEnable() override;
    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void RestartLevel();
};
