/*
 * Shows a won amount as a caption that pops in and hides itself after a delay. Show may be called
 * again while the caption is still up: the scale tween starts over, and a counter makes the older
 * hide call do nothing.
 */
#include "screens/UIPopupReward.h"

#include "frame/UtilityGame.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "util/Extensions.h"

VEL_REGISTER_COMPONENT(UIPopupReward);

void UIPopupReward::Fields(vel::FieldVisitor& f) { f("textNumberReward", textNumberReward); }

void UIPopupReward::SetNumberReward(std::int64_t number) {
    vel::Label* label = textNumberReward.get();
    if (!label) {
        vel::Log::Errorf("{}: field 'textNumberReward' is not set; the amount is not shown", Describe());
        return;
    }
    label->text = "+" + UtilityGame::ConvertKMT(static_cast<float>(number));
}

void UIPopupReward::Show(std::int64_t number) {
    SetNumberReward(number);
    gameObject().SetActive(true);
    vel::Transform& t = transform();
    // Ends a pop-in that is still running, so that two tweens do not drive the same scale.
    vel::Tween::Kill(t);
    t.set_localScale({0.4f, 0.4f, 1});
    vel::Tween::Scale(t, 1, kInSeconds).SetEase(vel::Ease::OutBack);
    // Each delayed call keeps its own number. With showings at 0 s and 0.5 s, the first call wakes
    // at 1 s, finds 1 against 2 and does nothing; the second hides the caption at 1.5 s.
    const std::int32_t showing = ++showings_;
    // Only the latest showing hides the caption, so a second reward is not cut short.
    Extensions::StartDelayMethod(this, kShowSeconds, [this, showing] {
        if (showing == showings_) gameObject().SetActive(false);
    });
}
