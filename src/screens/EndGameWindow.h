#pragma once
// The end-of-level window, shown by the HUD on ShowEndGame. After a win it pays 50 coins ("no
// thanks") or, for a rewarded video, 100 to 200 coins chosen by a swinging pointer; after a loss
// it offers a retry that pays 50 coins or a skip paid with a video. The HUD appends its NextLevel
// to onNextLevel and its ResetLevel to onRestart.
//
// Each showing moves the game on at most once: after it has paid and moved on, further taps and
// any later video outcome of that showing do nothing.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

class NoVideoNote;

/// A list of actions run in the order they were added (the window's onNextLevel and onRestart).
class MulticastAction {
public:
    MulticastAction& operator+=(std::function<void()> action) {
        if (action) actions_.push_back(std::move(action));
        return *this;
    }
    void Invoke() const;
    std::size_t size() const { return actions_.size(); }

private:
    std::vector<std::function<void()>> actions_;
};

class EndGameWindow : public vel::Component {
public:
    static constexpr std::int64_t kRewardUnit = 50;
    static constexpr float kTickSeconds = 0.02f;
    static constexpr float kSwingLimit = 30;
    static constexpr float kOpenSeconds = 0.25f;
    /// The background music's level while the window is open, as a part of the player's music volume.
    static constexpr float kMusicUnderWindow = 0.5f;
    /// Alpha of a control that needs a video while none is ready.
    static constexpr float kDimmedAlpha = 0.45f;

    vel::Ref<vel::Label> textContent;
    vel::Ref<vel::Label> textPoint;
    vel::Ref<vel::Label> textNoThanks;
    MulticastAction onNextLevel;
    MulticastAction onRestart;
    vel::Ref<vel::GameObject> titleWin;
    vel::Ref<vel::GameObject> titleLose;
    vel::Ref<vel::GameObject> buttonNext;
    vel::Ref<vel::GameObject> buttonSkip;
    vel::Ref<vel::GameObject> buttonRetry;
    vel::Ref<vel::GameObject> arrow;
    vel::Ref<vel::Label> coinText;
    /// The card that scales in when the window opens; optional.
    vel::Ref<vel::GameObject> card;
    /// Controls dimmed while no rewarded video is ready (the claim and the lose-mode skip).
    std::vector<vel::Ref<vel::GameObject>> videoControls;
    /// Shown when a control needs a video and none is ready; optional.
    vel::Ref<NoVideoNote> noVideoNote;
    std::int32_t timerID = -1;
    std::int32_t bonusGold = 0;

    void SetDialogType(bool isWin);
    void Claim();
    void Close();
    void ReStart();
    void SkipLevel();
    void UpdatePoint();
    /// Degrees into -180..180.
    static float WrapAngle(float angle);
    /// The multiplier offered at this pointer angle; `current` outside the +-30 degree band.
    static std::int32_t BonusAt(float angle, std::int32_t current);

    bool isWin() const { return isWin_; }
    /// This showing has paid and moved the game on.
    bool movedOn() const { return movedOn_; }
    float temp() const { return temp_; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void Tick();
    void StopSwing();
    void StopLevelLoops();
    void Hide();
    /// Ends this showing: true the first time, false once it has moved on.
    bool MoveOn();
    /// An action for a video outcome of this showing: nothing once the showing is over.
    std::function<void()> ForThisShowing(std::function<void()> action);
    void RefreshVideoControls();

    float temp_ = 1, distance_ = 1;
    bool isWin_ = true;
    bool movedOn_ = false;
    std::uint64_t showing_ = 0;
};
