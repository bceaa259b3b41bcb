/*
 * Asks for a rating and ends both answers in RestartLevel, which reloads the level and hides the
 * popup. Start connects the two buttons once, while OnEnable replays the card's opening at each
 * showing. Rate does its store step and its save before the restart; Nope goes there directly.
 */
#include "screens/RatePopup.h"

#include "ads/AdsManager.h"
#include "analytics/TrackingHelper.h"
#include "frame/GameManager.h"
#include "frame/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "screens/SoundManager.h"
#include "util/BoundAction.h"

VEL_REGISTER_COMPONENT(RatePopup);

namespace {
void ClickSound() { Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::SoundName::SoundButton); }
}  // namespace

void RatePopup::Fields(vel::FieldVisitor& f) { f("nopeBtn", nopeBtn)("rateBtn", rateBtn)("card", card); }

void RatePopup::Methods(vel::MethodVisitor& m) {
    m("Nope", [this] { Nope(); });
    m("Rate", [this] { Rate(); });
}

void RatePopup::Start() {
    if (vel::Button* b = nopeBtn.get()) b->onClick.AddListener(BoundAction::To(*this, [this] { Nope(); }));
    else vel::Log::Errorf("{}: field 'nopeBtn' is not set; the popup cannot be declined", Describe());
    if (vel::Button* b = rateBtn.get()) b->onClick.AddListener(BoundAction::To(*this, [this] { Rate(); }));
    else vel::Log::Errorf("{}: field 'rateBtn' is not set; the popup cannot rate", Describe());
}

void RatePopup::OnEnable() {
    if (vel::GameObject* c = card.get()) {
        // A tween left from an earlier showing would keep changing the scale, so it is stopped
        // before the card is set to 0.6 and grown to 1.
        vel::Tween::Kill(c->transform());
        c->transform().set_localScale({0.6f, 0.6f, 1});
        vel::Tween::Scale(c->transform(), 1, kOpenSeconds).SetEase(vel::Ease::OutBack);
    }
}

void RatePopup::Nope() {
    ClickSound();
    RestartLevel();
}

void RatePopup::Rate() {
    ClickSound();
    // Without an ads manager the store step is skipped, but the save and the restart still run.
    if (AdsManager* ads = AdsManager::Instance()) ads->RateApp();
    // Nothing else saves the mark; a player who rated must not be asked again after a restart.
    if (GameManager* game = GameManager::Instance()) game->SaveDataCreatePlayer();
    RestartLevel();
}

void RatePopup::RestartLevel() {
    GameManager* game = GameManager::Instance();
    const DataCreatePlayer* record = game ? game->dataCreatePlayer.get() : nullptr;
    if (!record) vel::Log::Errorf("{}: no player record; level 1 is loaded", Describe());
    // The level comes from the player's record, so a record at level 7 reloads level 7; with no
    // game manager or no record it falls back to level 1.
    LevelManager::Instance().LoadLevel(record ? record->currentLevel : 1);
    TrackingHelper::countRetry() = 0;
    gameObject().SetActive(false);
}
