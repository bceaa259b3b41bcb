#pragma once
// A caption for an amount won ("+50"), shown by the coin counter for about a second.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

class UIPopupReward : public vel::Component {
public:
    static constexpr float kShowSeconds = 1.0f;
    static constexpr float kInSeconds = 0.2f;

    vel::Ref<vel::Label> textNumberReward;

    /// "+" and the amount in the short form (12500 -> "+12.5K").
    void SetNumberReward(std::int64_t number);
    /// Sets the amount, pops the caption in and hides it after kShowSeconds; a newer call
    /// restarts the showing.
    void Show(std::int64_t number);
    /// Showings started so far (each hides only itself).
    std::int32_t showings() const { return showings_; }

    void Fields(vel::FieldVisitor& f) override;

private:
    std::int32_t showings_ = 0;
};
