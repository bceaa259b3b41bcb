/*
 * Fills a wheel slot from its data row: coins get the icon and the amount, while other rewards
 * only have the amount hidden.
 */
#include "screens/RewardItem.h"

#include <string>

#include "data/LuckySpinItem.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "resources/TypeResourcesValue.h"

VEL_REGISTER_COMPONENT(RewardItem);

void RewardItem::Fields(vel::FieldVisitor& f) { f("rewardImg", rewardImg)("rewardTxt", rewardTxt)("brainPoint", brainPoint); }

void RewardItem::UpdateReward(const LuckySpinItem& row) {
    // An artifact or a fragment may have id 0 too; only the wallet's gold is coins.
    const bool coins = row.item.type == TypeResources::Resources &&
                       row.item.id == static_cast<std::int32_t>(TypeResourcesValue::Gold);
    vel::Label* text = rewardTxt.get();
    // A missing label is logged but does not stop the method, so a coin slot still gets its icon.
    if (!text) vel::Log::Errorf("{}: field 'rewardTxt' is not set; the slot shows no amount", Describe());
    if (!coins) {
        if (text) text->gameObject().SetActive(false);
        return;
    }
    if (vel::Image* icon = rewardImg.get()) icon->sprite = brainPoint;
    else vel::Log::Errorf("{}: field 'rewardImg' is not set; the coin slot keeps no icon", Describe());
    if (text) {
        // Switched on again explicitly, because an earlier row that was not coins may have hidden
        // the label on this same slot.
        text->gameObject().SetActive(true);
        text->text = std::to_string(row.item.value);
    }
}
