#pragma once
// The shop over the level: a rewarded video for 50 coins. Opened by the HUD's coin counter; the
// watch-video button looks dimmed while no video is ready, and a tap then shows the note.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

class NoVideoNote;
class UIPopupReward;

class ShopWindowController : public vel::Component {
public:
    static constexpr std::int64_t kVideoReward = 50;
    static constexpr float kOpenSeconds = 0.25f;
    static constexpr float kDimmedAlpha = 0.45f;

    /// The card that scales in on opening; optional.
    vel::Ref<vel::GameObject> card;
    /// The watch-video button, dimmed while no video is ready; optional.
    vel::Ref<vel::GameObject> buttonWatch;
    /// Shown when the watch-video button is tapped without a video; optional.
    vel::Ref<NoVideoNote> noVideoNote;
    /// Shows "+50" by the coin counter once a video has paid; optional.
    vel::Ref<UIPopupReward> rewardPopup;

    void Close();
    void WatchAds();

    void OnEnable() override;
    void Update() override;
    void Fields(vel::FieldVisitor& f) override;
    void Methods(vel::MethodVisitor& m) override;

private:
    void Paid();
    void RefreshWatchLook();
};
