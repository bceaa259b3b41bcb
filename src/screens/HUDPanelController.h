#pragma once
// The panel over every level of the play scene: the level caption and the coins, the hint, skip,
// retry and watch-a-video-for-coins buttons, the end-of-level window, the rating popup's place,
// the screen fade the levels use between scenes of their script, and the hidden debug panel.
//
// Hint and skip cost 50 coins each; below 50 coins they are paid with a rewarded video instead
// (video mode), and their buttons show a video icon in place of the coin price.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/ReactiveTimers.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiPanel.h"

class EndGameWindow;
struct LevelDesign;
struct LevelDesignData;
class NoVideoNote;
class SettingsPanel;
class UIPopupReward;

class HUDPanelController : public vel::UiPanel {
public:
    using Action = std::function<void()>;

    static constexpr const char* kTemplatePath = "Prefabs/Screens/HUDPanel";
    static constexpr std::int64_t kHintPrice = 50;
    static constexpr std::int64_t kSkipPrice = 50;
    static constexpr std::int64_t kVideoReward = 50;
    static constexpr std::int64_t kVideoModeBelow = 50;
    static constexpr float kFadeSeconds = 0.5f;
    /// Real seconds after the last tap before the debug panel closes and counts taps again.
    static constexpr double kCheatResetSeconds = 120;
    static constexpr float kDimmedAlpha = 0.45f;

    vel::Ref<vel::Label> textLevel;
    vel::Ref<vel::Label> textHint;
    vel::Ref<vel::Label> textSegment;
    vel::Ref<vel::Label> textCoin;
    vel::Ref<vel::GameObject> hint;
    vel::Ref<vel::GameObject> cheat;
    vel::Ref<vel::GameObject> cheatPassword;
    vel::Ref<vel::GameObject> cheatSetLevel;
    vel::Ref<vel::InputField> ifCheat;
    vel::Ref<vel::InputField> ifPassword;
    vel::Ref<vel::GameObject> iconVideoHint, iconVideoSkip;
    vel::Ref<vel::GameObject> iconPointHint, iconPointSkip;
    vel::Ref<vel::GameObject> buttonAction;
    /// The rating popup (a RatePopup), shown on ShowRate.
    vel::Ref<vel::GameObject> _ratePopup;
    vel::Ref<EndGameWindow> _endGameWindow;
    vel::Ref<vel::GameObject> buttonParent;
    /// Template of one language button of the debug panel.
    vel::AssetPath buttonLanguage;
    /// The language buttons' grid under buttonParent, from its top left corner (reference pixels).
    std::int32_t languageColumns = 3;
    vel::Vector2 languageCell{190, 74};
    vel::Ref<vel::Image> fadeScreen;
    /// The buttons that look dimmed while they would need a video and none is ready.
    vel::Ref<vel::GameObject> buttonHint, buttonSkip, buttonVideo;
    vel::Ref<NoVideoNote> noVideoNote;
    /// The shop, opened by the coin counter.
    vel::Ref<vel::GameObject> shopWindow;
    /// "+50" by the coin counter after a paid video; optional.
    vel::Ref<UIPopupReward> rewardPopup;
    /// The player's settings, opened by the gear in the top bar.
    vel::Ref<SettingsPanel> settingsPanel;

    std::int32_t countCheat = 0;
    std::int32_t numberCheat = 5;
    vel::Subscription IResetCheat;

    /// Fewer than 50 coins: hint and skip are paid with a video.
    bool IsWatchAdsReward() const;

    void Hint();
    void SkipLevel();
    void ResetLevel();
    void NextLevel();
    void GetReward();
    /// The coin counter's tap.
    void OpenShop();
    /// The gear's tap (and Escape with nothing open).
    void OpenSettings();
    /// Escape: closes the topmost open panel or popup, or opens the settings when none is open.
    /// The end-of-level window is answered only by its own buttons, so Escape leaves it alone.
    void Escape();
    void ClickCheat();
    void EnterPassword();
    void SetCheatLevel();
    /// 0.5 s to black, `action1`, 0.5 s back, `action2`; each call keeps its own timing. Callers
    /// pass actions bound to themselves (BoundAction::To), so that a fade outliving its level
    /// runs nothing of it. The overlay follows the latest fade, takes the pointer while it shows,
    /// and hides when no fade is running.
    void FadeScreen(Action action1, Action action2);
    /// Fades running now.
    std::size_t fadesRunning() const { return fades_.size(); }

    void UpdateLevel();
    void ChangePoint();
    void ShowHint();
    void CloseHint();
    /// The hint panel's close control.
    void CloseHintPanel();
    std::int32_t countShowHint() const { return _countShowHint; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    struct Fade {
        float alpha = 0;
    };
    void ShowEndGame(bool isWin);
    void SkipSuccess();
    /// The design row of the record's level, or null.
    const LevelDesign* CurrentRow() const;
    bool PayCoins(std::int64_t price);
    void NoVideo();
    /// Each half of a fade: shorter under calmer motion.
    static float FadeSeconds();
    void RunFadeStep(const Action& action, const char* which);
    void FadeOut(const std::shared_ptr<Fade>& fade, Action action2);
    void EndFade(const std::shared_ptr<Fade>& fade);
    void ShowLatestFade();
    void LocalizeLabels();
    void BuildLanguageButtons();
    void RefreshVideoLooks();

    std::shared_ptr<LevelDesignData> _levelDesignData;
    std::int32_t _countShowHint = 0;
    std::vector<std::shared_ptr<Fade>> fades_;
};
