/*
 * Plays a rewarded video on request and, once it has paid, adds kVideoReward coins and shows the
 * popup. WatchAds checks VideoReady, then hands Paid to the ads manager as the success callback;
 * the fail and skip callbacks just log, so no coins come from them. RefreshWatchLook uses the same
 * VideoReady test, which keeps the dimming and the tap in agreement.
 */
#include "screens/ShopWindowController.h"

#include "ads/AdsManager.h"
#include "analytics/BaseTracking.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "resources/ResourcesUtil.h"
#include "screens/NoVideoNote.h"
#include "screens/SoundManager.h"
#include "screens/UIPopupReward.h"
#include "util/BoundAction.h"

VEL_REGISTER_COMPONENT(ShopWindowController);

namespace {

bool VideoReady() {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->HaveAds();
}

}  // namespace

void ShopWindowController::Fields(vel::FieldVisitor& f) {
    f("card", card)("buttonWatch", buttonWatch)("noVideoNote", noVideoNote)("rewardPopup", rewardPopup);
}

void ShopWindowController::Methods(vel::MethodVisitor& m) {
    m("Close", [this] { Close(); });
    m("WatchAds", [this] { WatchAds(); });
}

void ShopWindowController::OnEnable() {
    RefreshWatchLook();
    if (vel::GameObject* c = card.get()) {
        // Reopening during the scale-in would leave the old tween running against the new one, so
        // it is killed before the scale is reset.
        vel::Tween::Kill(c->transform());
        c->transform().set_localScale({0.6f, 0.6f, 1});
        vel::Tween::Scale(c->transform(), 1, kOpenSeconds).SetEase(vel::Ease::OutBack);
    }
}

// Readiness is polled per frame, since a video can become available or run out while the window is
// open.
void ShopWindowController::Update() { RefreshWatchLook(); }

void ShopWindowController::RefreshWatchLook() {
    if (vel::GameObject* button = buttonWatch.get())
        if (auto* group = button->GetComponent<vel::CanvasGroup>()) group->alpha = VideoReady() ? 1 : kDimmedAlpha;
}

void ShopWindowController::Close() {
    Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::SoundName::SoundButton);
    gameObject().SetActive(false);
}

void ShopWindowController::WatchAds() {
    Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::SoundName::SoundButton);
    if (BaseTracking* tracking = BaseTracking::Instance(); tracking && tracking->firebase())
        tracking->firebase()->ButtonClick("shop_watch_ads_button");
    // Past this check the ads manager exists, because VideoReady is false without one; that is
    // what permits the unchecked dereference below.
    if (!VideoReady()) {
        if (NoVideoNote* note = noVideoNote.get()) note->Show();
        return;
    }
    AdsManager::Instance()->ShowRewardVideo(
        "shop", "shop_watch_ads_button", BoundAction::To(*this, [this] { Paid(); }),
        [] { vel::Log::Info("fail video"); }, [] { vel::Log::Info("skip video"); });
}

void ShopWindowController::Paid() {
    constexpr auto gold = static_cast<std::int32_t>(TypeResourcesValue::Gold);
    if (ResourcesUtil* wallet = ResourcesUtil::Instance())
        wallet->AddResource(TypeResources::Resources, gold, kVideoReward, "", false, true);
    if (UIPopupReward* popup = rewardPopup.get()) popup->Show(kVideoReward);
}
