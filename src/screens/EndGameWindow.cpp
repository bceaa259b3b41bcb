/*
 * Runs the window shown after a level: it offers the buttons for a win or a loss, swings a pointer
 * that sets the coin multiplier, and pays any coins due before running the onNextLevel or
 * onRestart actions. Enabling the window starts a new showing with its own number, and disabling
 * it stops the swing timer and restores the music level. Close and ReStart end the showing at the
 * tap, while Claim and SkipLevel end it only when their rewarded video finishes. The movedOn_ flag
 * and the showing number together drop late or repeated outcomes.
 */
#include "screens/EndGameWindow.h"

#include <cmath>
#include <cstdlib>

#include "ads/AdsManager.h"
#include "analytics/BaseTracking.h"
#include "frame/EventDispatcher.h"
#include "frame/UtilityGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "resources/ResourcesUtil.h"
#include "screens/Audio.h"
#include "screens/DisplayOptions.h"
#include "screens/NoVideoNote.h"
#include "screens/SoundManager.h"
#include "util/BoundAction.h"
#include "util/TimeHelper.h"

VEL_REGISTER_COMPONENT(EndGameWindow);

namespace {

void ClickSoundAndReport(const char* buttonName) {
    Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::SoundName::SoundButton);
    if (BaseTracking* tracking = BaseTracking::Instance(); tracking && tracking->firebase())
        tracking->firebase()->ButtonClick(buttonName);
}

void PayCoins(std::int64_t coins) {
    if (ResourcesUtil* wallet = ResourcesUtil::Instance())
        wallet->AddResource(TypeResources::Resources, static_cast<std::int32_t>(TypeResourcesValue::Gold), coins, "",
                            false, true);
}

// A true result also means the ads manager exists, which is why Claim and SkipLevel use its
// instance without a check of their own.
bool VideoReady() {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->HaveAds();
}

void SetShown(const vel::Ref<vel::GameObject>& object, bool shown) {
    if (vel::GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void MulticastAction::Invoke() const {
    // Copied: an action may add to the list (a level loaded by it can reach the HUD).
    for (const auto& action : std::vector<std::function<void()>>(actions_)) action();
}

void EndGameWindow::Fields(vel::FieldVisitor& f) {
    f("textContent", textContent)("textPoint", textPoint)("textNoThanks", textNoThanks);
    f("titleWin", titleWin)("titleLose", titleLose)("buttonNext", buttonNext)("buttonSkip", buttonSkip);
    f("buttonRetry", buttonRetry)("arrow", arrow)("coinText", coinText)("card", card);
    f("videoControls", videoControls)("noVideoNote", noVideoNote);
}

void EndGameWindow::Methods(vel::MethodVisitor& m) {
    m("Claim", [this] { Claim(); });
    m("Close", [this] { Close(); });
    m("ReStart", [this] { ReStart(); });
    m("SkipLevel", [this] { SkipLevel(); });
}

void EndGameWindow::Awake() {
    EventDispatcher::Instance().RegisterListener(
        EventID::ChangeGold, [this](vel::Component*, const std::any&) { UpdatePoint(); }, this);
}

void EndGameWindow::Start() { UpdatePoint(); }

void EndGameWindow::UpdatePoint() {
    if (vel::Label* label = textPoint.get()) {
        ResourcesUtil* wallet = ResourcesUtil::Instance();
        label->text = UtilityGame::ConvertKMT(static_cast<float>(wallet ? wallet->GetResourceGold() : 0));
    }
}

void EndGameWindow::SetDialogType(bool win) {
    isWin_ = win;
    SetShown(titleWin, win);
    SetShown(buttonNext, win);
    SetShown(titleLose, !win);
    SetShown(buttonSkip, !win);
    SetShown(buttonRetry, !win);
}

// ---------------------------------------------------------------- showing and the swing

void EndGameWindow::OnEnable() {
    // Video actions prepared in an earlier showing still hold the old number, so from here on they
    // do nothing.
    ++showing_;
    movedOn_ = false;
    // The direction starts over, but the pointer keeps the angle it was left at.
    temp_ = 1;
    distance_ = 1;
    StopLevelLoops();
    // Clears a timer that may still be set, so that two timers cannot move the pointer at double
    // speed.
    StopSwing();
    timerID = TimeHelper::SetRepeatTimer(BoundAction::To(*this, [this] { Tick(); }), kTickSeconds);
    // Offer the band under the pointer at once: a claim before the first tick never pays 0.
    if (vel::GameObject* pointer = arrow.get()) {
        bonusGold = BonusAt(WrapAngle(pointer->transform().localEulerAngles().z), bonusGold);
        if (vel::Label* label = coinText.get()) label->text = std::to_string(bonusGold * kRewardUnit);
    }
    UpdatePoint();
    RefreshVideoControls();
    Korvel::Sound::SoundManager::SetMusicDucking(kMusicUnderWindow);
    if (vel::GameObject* c = card.get()) {
        // A scale-in left from an earlier opening would otherwise go on changing the scale set
        // below.
        vel::Tween::Kill(c->transform());
        if (DisplayOptions::CalmMotion()) {
            c->transform().set_localScale({1, 1, 1});  // calmer motion: no overshooting scale-in
            return;
        }
        c->transform().set_localScale({0.6f, 0.6f, 1});
        vel::Tween::Scale(c->transform(), 1, kOpenSeconds).SetEase(vel::Ease::OutBack);
    }
}

void EndGameWindow::StopLevelLoops() {
    // The endings' loops must not play on under the window; one-shots (the wrong buzz, the clap
    // played after this) still finish.
    for (const auto& [id, audio] : Korvel::Sound::SoundManager::soundsAudio())
        if (audio && audio->Loop && audio->IsPlaying) audio->Stop();
}

void EndGameWindow::OnDisable() {
    StopSwing();
    Korvel::Sound::SoundManager::SetMusicDucking(1);
}

void EndGameWindow::OnDestroy() { StopSwing(); }

void EndGameWindow::Update() { RefreshVideoControls(); }

void EndGameWindow::StopSwing() {
    // The timer's host outlives scenes: it must not tick for a window that is gone.
    if (timerID != -1) TimeHelper::KillTimer(timerID);
    // -1 marks that no timer runs, so a second call, as when OnDisable is followed by OnDestroy,
    // kills nothing.
    timerID = -1;
}

float EndGameWindow::WrapAngle(float angle) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // 350 becomes -10, -200 becomes 160 and 725 becomes 5.
    angle = std::fmod(angle, 360.0f);
    if (angle > 180) angle -= 360;
    if (angle < -180) angle += 360;
    return angle;
}

// The nearer the angle is to 0, the better the offer: 5 degrees gives 4 (200 coins), -10 gives 3
// (150) and 25 gives 2 (100).
std::int32_t EndGameWindow::BonusAt(float angle, std::int32_t current) {
    float a = std::fabs(angle);
    if (a <= 6) return 4;
    if (a <= 18) return 3;
    if (a <= kSwingLimit) return 2;
    return current;
}

void EndGameWindow::Tick() {
    vel::GameObject* pointer = arrow.get();
    if (!pointer) return;
    vel::Vector3 euler = pointer->transform().localEulerAngles();
    float angle = WrapAngle(euler.z);
    bonusGold = BonusAt(angle, bonusGold);
    if (vel::Label* label = coinText.get()) label->text = std::to_string(bonusGold * kRewardUnit);
    // The direction changes only at the limits. At 30 the step becomes -1, so the next tick sees
    // 29 and the pointer keeps going down until -30 turns it round; one sweep is 60 ticks, about
    // 1.2 seconds.
    if (angle >= kSwingLimit) temp_ = -distance_;
    else if (angle <= -kSwingLimit) temp_ = distance_;
    pointer->transform().set_localEulerAngles({0, 0, euler.z + temp_});
}

// ---------------------------------------------------------------- controls

bool EndGameWindow::MoveOn() {
    if (movedOn_) return false;
    movedOn_ = true;
    return true;
}

std::function<void()> EndGameWindow::ForThisShowing(std::function<void()> action) {
    // Taken by value when the video is requested. If that was in showing 3 and the video ends in
    // showing 4, the numbers differ and the action is dropped.
    std::uint64_t showing = showing_;
    return BoundAction::To(*this, [this, showing, action = std::move(action)] {
        if (showing == showing_ && !movedOn_) action();
    });
}

void EndGameWindow::Claim() {
    // The flag is only tested here, not set: a failed or skipped video leaves the window usable
    // for another choice.
    if (movedOn_) return;
    ClickSoundAndReport("endgame_watch_ads_button");
    if (!VideoReady()) {
        if (NoVideoNote* note = noVideoNote.get()) note->Show();
        return;
    }
    auto finish = ForThisShowing([this] {
        StopSwing();
        MoveOn();
        PayCoins(static_cast<std::int64_t>(bonusGold) * kRewardUnit);
        // The window is not hidden here; the HUD's NextLevel action does that.
        onNextLevel.Invoke();
    });
    AdsManager::Instance()->ShowRewardVideo("endgame", "endgame_watch_ads_button", std::move(finish),
                                            [] { vel::Log::Info("fail video"); }, [] { vel::Log::Info("skip video"); });
}

void EndGameWindow::Close() {
    // Ending the showing first means a double tap pays the 50 coins once.
    if (!MoveOn()) return;
    Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::SoundName::SoundButton);
    PayCoins(kRewardUnit);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAds("endgame", "");
    onNextLevel.Invoke();
    Hide();
}

void EndGameWindow::ReStart() {
    if (!MoveOn()) return;
    Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::SoundName::SoundButton);
    PayCoins(kRewardUnit);
    Hide();
    onRestart.Invoke();
}

void EndGameWindow::SkipLevel() {
    if (movedOn_) return;
    Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::SoundName::SoundButton);
    if (!VideoReady()) {
        if (NoVideoNote* note = noVideoNote.get()) note->Show();
        return;
    }
    auto finish = ForThisShowing([this] {
        // A skip pays no coins; the video is its price.
        MoveOn();
        onNextLevel.Invoke();
    });
    AdsManager::Instance()->ShowRewardVideo("endgame", "endgame_watch_ads_button", std::move(finish),
                                            [] { vel::Log::Info("fail video"); }, [] { vel::Log::Info("skip video"); });
}

void EndGameWindow::Hide() { gameObject().SetActive(false); }

// Only the alpha changes, so a tap on a dimmed control can still reach its handler, which shows
// the note when no video is ready.
void EndGameWindow::RefreshVideoControls() {
    bool ready = VideoReady();
    for (const auto& control : videoControls)
        if (vel::GameObject* o = control.get())
            if (auto* group = o->GetComponent<vel::CanvasGroup>()) group->alpha = ready ? 1.0f : kDimmedAlpha;
}
