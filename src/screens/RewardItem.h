#pragma once
// One slot of the lucky wheel: its icon and, for coins, the amount.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

struct LuckySpinItem;

class RewardItem : public vel::Component {
public:
    vel::Ref<vel::Image> rewardImg;
    vel::Ref<vel::Label> rewardTxt;
    /// The coin icon, put in place of the template's icon on a coin slot.
    vel::AssetPath brainPoint;

    /// Coins show the coin icon and their amount; anything else keeps the template's icon and no amount.
    void UpdateReward(const LuckySpinItem& dataLuckySpin);

    void Fields(vel::FieldVisitor& f) override;
};
