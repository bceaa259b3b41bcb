/*
 * Drives the in-game panel: level caption, coin counter, hint and skip purchases, windows, screen
 * fade and debug panel. Events from the dispatcher refresh the caption and coins and open the
 * rating popup or the end window, whose actions lead back to NextLevel and ResetLevel. The gold
 * balance decides whether a hint or skip costs coins or a rewarded video, and the purchase is
 * delivered only after that payment. The hint position in _countShowHint goes back to 0 when the
 * level changes. Fades may overlap, so each has its own record in a shared list, and the latest
 * one sets the overlay.
 */
#include "screens/HUDPanelController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "ads/AdsManager.h"
#include "analytics/BaseTracking.h"
#include "analytics/TrackingHelper.h"
#include "analytics/VelmoraButtonName.h"
#include "data/LevelDesignData.h"
#include "frame/EventDispatcher.h"
#include "frame/GameManager.h"
#include "frame/LevelManager.h"
#include "frame/UtilityGame.h"
#include "platform/app/PassPhrase.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/text/TextLanguage.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRect.h"
#include "resources/ResourcesUtil.h"
#include "screens/DisplayOptions.h"
#include "screens/EndGameWindow.h"
#include "screens/Locale.h"
#include "screens/Localization.h"
#include "screens/NoVideoNote.h"
#include "screens/RatePopup.h"
#include "screens/SettingsPanel.h"
#include "screens/ShopWindowController.h"
#include "screens/SoundManager.h"
#include "screens/UIButtonLanguage.h"
#include "screens/UIPopupReward.h"
#include "util/BoundAction.h"

VEL_REGISTER_COMPONENT(HUDPanelController);

namespace {

constexpr auto kGold = static_cast<std::int32_t>(TypeResourcesValue::Gold);

// The player's record, still owned by the game manager; null when there is no manager or no record
// yet, so callers supply their own fallback.
DataCreatePlayer* Record() {
    GameManager* game = GameManager::Instance();
    return game ? game->dataCreatePlayer.get() : nullptr;
}

void ClickSound() { Korvel::Sound::SoundManager::PlaySound(Korvel::Sound::SoundName::SoundButton); }

void ReportClick(const char* buttonName) {
    if (BaseTracking* tracking = BaseTracking::Instance(); tracking && tracking->firebase())
        tracking->firebase()->ButtonClick(buttonName);
}

bool VideoReady() {
    // True also guarantees that the ads manager exists; the purchase methods rely on this when
    // they call its instance directly.
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->HaveAds();
}

void SetShown(const vel::Ref<vel::GameObject>& object, bool shown) {
    if (vel::GameObject* o = object.get()) o->SetActive(shown);
}

void SetDimmed(const vel::Ref<vel::GameObject>& control, bool dimmed) {
    if (vel::GameObject* o = control.get())
        if (auto* group = o->GetComponent<vel::CanvasGroup>()) group->alpha = dimmed ? HUDPanelController::kDimmedAlpha : 1;
}

void LogFailVideo() { vel::Log::Info("fail video"); }
void LogSkipVideo() { vel::Log::Info("skip video"); }

std::string Localized(std::string_view key) { return Korvel::Localization::Localization::Current().Get("localize", key); }

/// A whole number with optional surrounding spaces and sign; `overflow` when it does not fit.
std::optional<std::int64_t> WholeNumber(std::string_view text, bool& overflow) {
    overflow = false;
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars accepts a leading minus but not a plus, so the plus is removed by hand: "+12"
    // reads as 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the digits rejects the whole entry: "12a" and "1 2" give nothing.
    if (end != text.data() + text.size()) return std::nullopt;
    // On overflow from_chars consumes the digits but leaves value at 0, so the returned 0 means
    // nothing unless the caller checks the flag.
    if (error == std::errc::result_out_of_range) overflow = true;
    else if (error != std::errc()) return std::nullopt;
    return value;
}

}  // namespace

void HUDPanelController::Fields(vel::FieldVisitor& f) {
    f("textLevel", textLevel)("textHint", textHint)("textSegment", textSegment)("textCoin", textCoin);
    f("hint", hint)("cheat", cheat)("cheatPassword", cheatPassword)("cheatSetLevel", cheatSetLevel);
    f("ifCheat", ifCheat)("ifPassword", ifPassword);
    f("iconVideoHint", iconVideoHint)("iconVideoSkip", iconVideoSkip)("iconPointHint", iconPointHint);
    f("iconPointSkip", iconPointSkip)("buttonAction", buttonAction)("_ratePopup", _ratePopup);
    f("_endGameWindow", _endGameWindow)("buttonParent", buttonParent)("buttonLanguage", buttonLanguage);
    f("languageColumns", languageColumns)("languageCell", languageCell);
    f("fadeScreen", fadeScreen)("buttonHint", buttonHint)("buttonSkip", buttonSkip)("buttonVideo", buttonVideo);
    f("noVideoNote", noVideoNote)("numberCheat", numberCheat)("shopWindow", shopWindow)("rewardPopup", rewardPopup);
    f("settingsPanel", settingsPanel);
}

void HUDPanelController::Methods(vel::MethodVisitor& m) {
    m("Hint", [this] { Hint(); });
    m("SkipLevel", [this] { SkipLevel(); });
    m("ResetLevel", [this] { ResetLevel(); });
    m("NextLevel", [this] { NextLevel(); });
    m("GetReward", [this] { GetReward(); });
    m("OpenShop", [this] { OpenShop(); });
    m("OpenSettings", [this] { OpenSettings(); });
    m("ClickCheat", [this] { ClickCheat(); });
    m("EnterPassword", [this] { EnterPassword(); });
    m("SetCheatLevel", [this] { SetCheatLevel(); });
    m("CloseHintPanel", [this] { CloseHintPanel(); });
}

// Decides between the two ways to pay for a hint or a skip. A missing wallet counts as too little
// gold, so the video is offered.
bool HUDPanelController::IsWatchAdsReward() const {
    ResourcesUtil* wallet = ResourcesUtil::Instance();
    return !wallet || wallet->GetResourceGold() < kVideoModeBelow;
}

// ---------------------------------------------------------------- creation and start

void HUDPanelController::Awake() {
    vel::UiPanel::Awake();
    EventDispatcher& bus = EventDispatcher::Instance();
    bus.RegisterListener(EventID::UpdateLevel, [this](vel::Component*, const std::any&) { UpdateLevel(); }, this);
    bus.RegisterListener(EventID::ShowRate, [this](vel::Component*, const std::any&) { SetShown(_ratePopup, true); }, this);
    bus.RegisterListener(EventID::ChangeGold, [this](vel::Component*, const std::any&) { ChangePoint(); }, this);
    bus.RegisterListener(
        EventID::ShowEndGame,
        [this](vel::Component*, const std::any& p) {
            // The pointer form of any_cast gives null instead of throwing when the event carries
            // no bool; such an event counts as a win.
            const bool* isWin = std::any_cast<bool>(&p);
            ShowEndGame(isWin ? *isWin : true);
        },
        this);
    if (EndGameWindow* window = _endGameWindow.get()) {
        window->onNextLevel += BoundAction::To(*this, [this] { NextLevel(); });
        window->onRestart += BoundAction::To(*this, [this] { ResetLevel(); });
    } else {
        vel::Log::Errorf("{}: field '_endGameWindow' is not set; levels end without the window", Describe());
    }
}

void HUDPanelController::Start() {
    SetShown(cheat, false);
    // UpdateLevel fetches the design table itself, so it can run before _levelDesignData is filled
    // below.
    UpdateLevel();
    CloseHint();
    GameManager* game = GameManager::Instance();
    // Kept for CurrentRow, which finds no row while this is null; hints are then not sold.
    _levelDesignData = game && game->segment ? game->segment->GetLevelDesignConfig() : nullptr;
    _countShowHint = 0;
    countCheat = 0;
    DataCreatePlayer* record = Record();
    if (vel::Label* label = textSegment.get())
        label->text = UtilityGame::Format("Segment: {0}", record ? record->testSegment : 0);
    LocalizeLabels();
    BuildLanguageButtons();
    ChangePoint();
}

void HUDPanelController::LocalizeLabels() {
    // Every label of the panel draws with the faces and line breaks of the current language.
    const std::string culture = Korvel::Localization::Localization::Current().localCultureInfo().name();
    if (!vel::FindTextLanguage(culture)) return;
    gameObject().VisitTree(true, [&culture](vel::GameObject& o) {
        if (auto* label = o.GetComponent<vel::Label>()) label->language = culture;
        return true;
    });
}

void HUDPanelController::BuildLanguageButtons() {
    GameManager* game = GameManager::Instance();
    vel::GameObject* parent = buttonParent.get();
    if (!game || !parent) return;
    // Stops when the buttons are already there: with 10 languages and one child present
    // beforehand, the first build leaves 11 children, and 11 > 10 ends the next call here.
    if (parent->transform().childCount() > static_cast<int>(game->systemLanguages.size())) return;
    // Cells are counted on from the children already present, so the first button does not take
    // the cell of one of them.
    int index = parent->transform().childCount();
    for (const Language& language : game->systemLanguages) {
        vel::GameObject* made = vel::Instantiate(buttonLanguage, &parent->transform());
        if (!made) {
            vel::Log::Errorf("{}: the language button template '{}' cannot be made; the debug panel has no language list",
                             Describe(), buttonLanguage.path);
            return;
        }
        UIButtonLanguage::PlaceInGrid(*made, language.systemLanguage, index++, languageColumns, languageCell);
        made->SetActive(true);
        if (auto* button = made->GetComponent<UIButtonLanguage>()) button->Init(language.name, language.systemLanguage);
    }
}

void HUDPanelController::Update() {
    // Video readiness is polled every frame, since no event this panel listens to reports it.
    RefreshVideoLooks();
    if (vel::Input::current().GetKeyDown(vel::KeyCode::Escape)) Escape();
}

void HUDPanelController::RefreshVideoLooks() {
    bool ready = VideoReady();
    bool videoMode = IsWatchAdsReward();
    // Hint and skip depend on a video only while gold is short; with enough gold they stay bright
    // even when none is ready. The video button has no other way to pay, so it follows readiness
    // alone.
    SetDimmed(buttonHint, videoMode && !ready);
    SetDimmed(buttonSkip, videoMode && !ready);
    SetDimmed(buttonVideo, !ready);
}

// ---------------------------------------------------------------- caption, coins, window

const LevelDesign* HUDPanelController::CurrentRow() const {
    // Matches rows by their level field, not by position. The pointer leads into the table held by
    // _levelDesignData, so use it at once instead of storing it.
    DataCreatePlayer* record = Record();
    if (!record || !_levelDesignData) return nullptr;
    for (const LevelDesign& row : _levelDesignData->dataLevels)
        if (row.level == record->currentLevel) return &row;
    return nullptr;
}

void HUDPanelController::UpdateLevel() {
    DataCreatePlayer* record = Record();
    // The caption shows countLevel, while loading and hints go by currentLevel.
    if (vel::Label* label = textLevel.get())
        label->text = UtilityGame::Format("{0} {1}", Localized("level"), record ? record->countLevel : 1);
    _countShowHint = 0;
    if (EndGameWindow* window = _endGameWindow.get()) window->gameObject().SetActive(false);
    GameManager* game = GameManager::Instance();
    std::shared_ptr<LevelDesignData> table = game && game->segment ? game->segment->GetLevelDesignConfig() : nullptr;
    // Levels count from 1 and the table from 0: level 1 reads entry 0, and with 40 entries level
    // 40 is the last accepted.
    if (record && table && record->currentLevel >= 1 &&
        record->currentLevel <= static_cast<std::int32_t>(table->dataLevels.size()))
        vel::Log::Info("levelIdOrigin " +
                       std::to_string(table->dataLevels[static_cast<std::size_t>(record->currentLevel - 1)].levelIdOrigin));
    SetShown(buttonAction, false);
}

void HUDPanelController::ChangePoint() {
    bool video = IsWatchAdsReward();
    SetShown(iconVideoHint, video);
    SetShown(iconVideoSkip, video);
    SetShown(iconPointHint, !video);
    SetShown(iconPointSkip, !video);
    if (vel::Label* label = textCoin.get()) {
        ResourcesUtil* wallet = ResourcesUtil::Instance();
        label->text = UtilityGame::ConvertKMT(static_cast<float>(wallet ? wallet->GetResourceGold() : 0));
    }
    RefreshVideoLooks();
}

void HUDPanelController::ShowEndGame(bool isWin) {
    EndGameWindow* window = _endGameWindow.get();
    if (!window) return;
    // The window is set up before it is switched on, so it opens with the right title and buttons.
    window->SetDialogType(isWin);
    window->gameObject().SetActive(true);
}

// ---------------------------------------------------------------- buying

bool HUDPanelController::PayCoins(std::int64_t price) {
    ResourcesUtil* wallet = ResourcesUtil::Instance();
    // False leaves the wallet untouched, and the callers then deliver nothing. A missing wallet is
    // treated like one with too little gold.
    if (!wallet || !wallet->CheckResource(TypeResources::Resources, kGold, price)) return false;
    wallet->SubResource(TypeResources::Resources, kGold, price, "", "", true);
    if (GameManager* game = GameManager::Instance()) game->SaveDataCreatePlayer();
    return true;
}

void HUDPanelController::NoVideo() {
    if (NoVideoNote* note = noVideoNote.get()) note->Show();
}

void HUDPanelController::Hint() {
    ClickSound();
    ReportClick("gameplay_hint_button");
    const LevelDesign* row = CurrentRow();
    // Checked before any payment or video, so the player does not pay for a level without hints.
    if (!row || row->hints.empty()) {
        DataCreatePlayer* record = Record();
        vel::Log::Errorf("{}: level {} has {}; no hint is sold", Describe(), record ? record->currentLevel : 0,
                         row ? "no hint" : "no design row");
        return;
    }
    if (IsWatchAdsReward()) {
        if (!VideoReady()) return NoVideo();
        // The hint is shown from the finish action alone; a failed or skipped video only writes a
        // log line.
        AdsManager::Instance()->ShowRewardVideo("gameplay", "gameplay_hint_button",
                                                BoundAction::To(*this, [this] { ShowHint(); }), LogFailVideo, LogSkipVideo);
        return;
    }
    if (PayCoins(kHintPrice)) ShowHint();
}

void HUDPanelController::ShowHint() {
    // Looked up again rather than passed in: after a video the current level may no longer be the
    // one the hint was asked for.
    const LevelDesign* row = CurrentRow();
    if (!row) {
        DataCreatePlayer* record = Record();
        vel::Log::Errorf("{}: level {} has no design row; no hint to show", Describe(), record ? record->currentLevel : 0);
        return;
    }
    SetShown(hint, true);
    const auto count = static_cast<std::int32_t>(row->hints.size());
    // The following hint is read ahead only to decide whether to advance. With two hints the first
    // call shows entry 0 and moves the count to 1; the second shows entry 1, finds nothing after
    // it and stays, so later calls repeat the last hint.
    std::string next = _countShowHint + 1 < count ? Localized(row->hints[static_cast<std::size_t>(_countShowHint + 1)]) : "";
    std::string text = _countShowHint >= 0 && _countShowHint < count ? Localized(row->hints[static_cast<std::size_t>(_countShowHint)]) : "";
    if (vel::Label* label = textHint.get()) label->text = text;
    if (_countShowHint < count && !next.empty()) ++_countShowHint;
}

// Silent, because Start uses it as well; CloseHintPanel adds the click for a player's action.
void HUDPanelController::CloseHint() { SetShown(hint, false); }

void HUDPanelController::CloseHintPanel() {
    ClickSound();
    CloseHint();
}

void HUDPanelController::SkipLevel() {
    ClickSound();
    ReportClick("gameplay_skip_button");
    LevelManager& levels = LevelManager::Instance();
    // After a result (or before a level) a skip would end a level twice.
    if (!levels.isGameplaying) return;
    if (IsWatchAdsReward()) {
        if (!VideoReady()) return NoVideo();
        // Remembers the level object itself, so the finish action can tell the same level from one
        // that replaced it, even under the same number.
        vel::Ref<vel::GameObject> level = levels.currentLevel;
        auto finish = BoundAction::To(*this, [this, level] {
            LevelManager& now = LevelManager::Instance();
            // The video may end after the level has ended or been replaced.
            if (level && now.currentLevel == level && now.isGameplaying) SkipSuccess();
        });
        AdsManager::Instance()->ShowRewardVideo("gameplay", "gameplay_skip_button", std::move(finish), LogFailVideo,
                                                LogSkipVideo);
        return;
    }
    if (PayCoins(kSkipPrice)) SkipSuccess();
}

void HUDPanelController::SkipSuccess() {
    LevelManager::Instance().ShowResult(&transform(), Result::True);
    _countShowHint = 0;
}

// Also runs from the end window's onRestart list, so a retry there passes through the same ad,
// count and load.
void HUDPanelController::ResetLevel() {
    ClickSound();
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitialAds("gameplay", "gameplay_retry_button");
    ReportClick("gameplay_retry_button");
    TrackingHelper::countRetry() += 1;
    DataCreatePlayer* record = Record();
    LevelManager::Instance().LoadLevel(record ? record->currentLevel : 1);
    _countShowHint = 0;
}

void HUDPanelController::NextLevel() {
    // The window's Claim and SkipLevel do not hide it themselves; they count on this line.
    if (EndGameWindow* window = _endGameWindow.get()) window->gameObject().SetActive(false);
    GameManager* game = GameManager::Instance();
    if (!game) return;
    game->CompleteLevel();
    // Asked over the new level's opening; the popup's answers reload that level from its start.
    if (game->CheckRate()) EventDispatcherExtension::PostEvent(this, EventID::ShowRate);
}

void HUDPanelController::GetReward() {
    ClickSound();
    ReportClick("shop_watch_ads_button");
    if (!VideoReady()) return NoVideo();
    // Coins and popup both wait for the finished video. The payment does not depend on the popup,
    // which may be unset.
    auto pay = BoundAction::To(*this, [this] {
        if (ResourcesUtil* wallet = ResourcesUtil::Instance())
            wallet->AddResource(TypeResources::Resources, kGold, kVideoReward, "", false, true);
        if (UIPopupReward* popup = rewardPopup.get()) popup->Show(kVideoReward);
    });
    AdsManager::Instance()->ShowRewardVideo("shop", "shop_watch_ads_button", std::move(pay), LogFailVideo, LogSkipVideo);
}

void HUDPanelController::OpenShop() {
    ClickSound();
    if (vel::GameObject* shop = shopWindow.get()) shop->SetActive(true);
    else vel::Log::Errorf("{}: field 'shopWindow' is not set; the coin counter opens nothing", Describe());
}

// ---------------------------------------------------------------- settings and Escape

void HUDPanelController::OpenSettings() {
    SettingsPanel* panel = settingsPanel.get();
    if (!panel) {
        vel::Log::Errorf("{}: field 'settingsPanel' is not set; the gear opens nothing", Describe());
        return;
    }
    // Returns before the sound and the click report, so a press while the panel is open does
    // nothing at all.
    if (panel->isOpen()) return;
    ClickSound();
    ReportClick(VelmoraButtonName::SETTINGS_BUTTON.c_str());
    panel->Open();
}

// One press closes one thing, the first found open in this order: settings, rating popup, shop,
// debug panel, hint. With none of them open it brings up the settings.
void HUDPanelController::Escape() {
    auto open = [](const vel::Ref<vel::GameObject>& o) { return o && o->activeInHierarchy(); };
    if (SettingsPanel* panel = settingsPanel.get(); panel && panel->isOpen()) return panel->Close();
    // The key is swallowed here: the result has to be answered with the window's own buttons, and
    // nothing else may open or close meanwhile.
    if (EndGameWindow* window = _endGameWindow.get(); window && window->gameObject().activeInHierarchy()) return;
    if (open(_ratePopup)) {
        if (auto* popup = _ratePopup->GetComponent<RatePopup>()) return popup->Nope();
    }
    if (open(shopWindow)) {
        if (auto* shop = shopWindow->GetComponent<ShopWindowController>()) return shop->Close();
    }
    if (open(cheat)) {
        // As the debug panel's own two minutes would end it: hidden, taps counted from zero.
        IResetCheat.Dispose();
        SetShown(cheat, false);
        countCheat = 0;
        return;
    }
    if (open(hint)) return CloseHintPanel();
    OpenSettings();
}

// ---------------------------------------------------------------- the fade

void HUDPanelController::FadeScreen(Action action1, Action action2) {
    // Takes the overlay to black, runs action1, clears it again and runs action2. Under calmer
    // motion each half lasts 0.15 seconds, so action2 comes about 0.3 seconds after the call.
    vel::Image* image = fadeScreen.get();
    if (!image) {
        // Without the overlay the level's steps must still happen, in the same order and timing.
        vel::Log::Errorf("{}: field 'fadeScreen' is not set; the fade runs unseen", Describe());
    } else {
        // Made clear before it is switched on, so the colour of an earlier fade does not flash.
        image->color = vel::Color{0, 0, 0, 0};
        image->gameObject().SetActive(true);
    }
    // Shared because the tween outlives this call: getter, setter, completion and fades_ all hold
    // the same alpha.
    auto fade = std::make_shared<Fade>();
    fades_.push_back(fade);
    auto set = [this, fade](float a) {
        fade->alpha = a;
        ShowLatestFade();
    };
    vel::Tween::To([fade] { return fade->alpha; }, set, 1, FadeSeconds(), this)
        .OnComplete([this, fade, action1 = std::move(action1), action2 = std::move(action2)]() mutable {
            // The overlay is fully black here, which hides whatever action1 changes beneath it.
            RunFadeStep(action1, "action1");
            FadeOut(fade, std::move(action2));
        });
}

void HUDPanelController::FadeOut(const std::shared_ptr<Fade>& fade, Action action2) {
    auto set = [this, fade](float a) {
        fade->alpha = a;
        ShowLatestFade();
    };
    vel::Tween::To([fade] { return fade->alpha; }, set, 0, FadeSeconds(), this)
        .OnComplete([this, fade, action2 = std::move(action2)] {
            // Runs before EndFade, so a fade started by action2 is already in the list and keeps
            // the overlay on.
            RunFadeStep(action2, "action2");
            EndFade(fade);
        });
}

float HUDPanelController::FadeSeconds() {
    // Read for each half, so a change of the option shows in the fade already running.
    return DisplayOptions::CalmMotion() ? DisplayOptions::kCalmFadeSeconds : kFadeSeconds;
}

void HUDPanelController::RunFadeStep(const Action& action, const char* which) {
    // A level's step that throws must not leave the overlay up and taking the pointer.
    if (action) vel::Engine::Guard(Describe() + " fade " + which, action);
}

void HUDPanelController::EndFade(const std::shared_ptr<Fade>& fade) {
    // Removes just this fade by pointer; others still running keep their places, and the overlay
    // goes off with the last one.
    std::erase(fades_, fade);
    if (fades_.empty()) {
        if (vel::Image* image = fadeScreen.get()) image->gameObject().SetActive(false);
        return;
    }
    ShowLatestFade();
}

void HUDPanelController::ShowLatestFade() {
    vel::Image* image = fadeScreen.get();
    if (!image || fades_.empty()) return;
    image->color = vel::Color{0, 0, 0, fades_.back()->alpha};
}

// ---------------------------------------------------------------- debug panel

void HUDPanelController::ClickCheat() {
    countCheat += 1;
    // With numberCheat at 5, four taps do nothing and the fifth opens the panel. Further taps pass
    // as well and restart the timer.
    if (countCheat < numberCheat) return;
    SetShown(cheat, true);
    // The old timer must go first, or it would hide the panel before the new time is up.
    IResetCheat.Dispose();
    IResetCheat = vel::Observable::Timer(kCheatResetSeconds, [this] {
                      SetShown(cheat, false);
                      countCheat = 0;
                  }).AddTo(*this);
}

void HUDPanelController::EnterPassword() {
    ClickSound();
    vel::InputField* field = ifPassword.get();
    if (!field) return;
    std::string typed = field->text();
    // Only ASCII letters are lowered, which makes their case irrelevant; bytes from 0x80 up, as in
    // accented UTF-8 letters, pass unchanged.
    std::transform(typed.begin(), typed.end(), typed.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::tolower(c) : c); });
    // The typed text is never logged and does not stay in the field.
    field->set_text("");
    if (!vel::VerifyPassPhrase(typed)) return;
    SetShown(cheatSetLevel, true);
    SetShown(cheatPassword, false);
    if (vel::Label* label = textSegment.get()) label->gameObject().SetActive(true);
    SetShown(buttonParent, true);
    if (GameManager* game = GameManager::Instance()) game->SetCheat();
}

void HUDPanelController::SetCheatLevel() {
    ClickSound();
    vel::InputField* field = ifCheat.get();
    if (!field) return;
    bool overflow = false;
    std::optional<std::int64_t> n = WholeNumber(field->text(), overflow);
    // Text that is not a number leaves the panel open for another try; a number out of range
    // changes no level but still closes it.
    if (!n) return;
    LevelManager& levels = LevelManager::Instance();
    DataCreatePlayer* record = Record();
    // The range is tested before the casts to 32 bits, so a huge entry is not cut down to a valid
    // level number. With 40 levels, 0, -3 and 41 are refused.
    if (!overflow && *n >= 1 && *n <= levels.LevelCount() && record) {
        record->currentLevel = static_cast<std::int32_t>(*n);
        record->lastLevel = static_cast<std::int32_t>(*n);
        levels.LoadLevel(static_cast<std::int32_t>(*n));
        _countShowHint = 0;
    }
    if (GameManager* game = GameManager::Instance()) game->SaveDataCreatePlayer();
    SetShown(cheat, false);
}
