#pragma once
// The heroine from her template (Prefabs/Heroine, drawn by the software renderer), and checks of
// which skin each slot shows.
#include <string_view>

#include <gtest/gtest.h>

#include "levels/MCController.h"
#include "platform/assets/Template.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/RenderSystem.h"
#include "platform/scene/SkeletonAnimation.h"
#include "support/EngineFixture.h"

namespace vel::test {

class MCControllerTest : public EngineTest {
protected:
    MCControllerTest() { RenderSystem::Of(engine()).SetDevice(std::make_unique<SoftwareDevice>()); }

    /// A heroine built from the template; Awake has run, Start and the first frame have not.
    MCController& Heroine() {
        GameObject* heroine = Instantiate("Prefabs/Heroine");
        if (!heroine) throw std::runtime_error("Prefabs/Heroine did not instantiate");
        return *heroine->GetComponent<MCController>();
    }

    static Skeleton& SkeletonOf(MCController& mc) { return mc.mcAnimation->skeleton(); }

    /// True when every slot that `skinName` dresses shows that skin's attachment, now.
    static bool Wears(MCController& mc, std::string_view skinName) {
        Skeleton& skeleton = SkeletonOf(mc);
        const Skin* skin = skeleton.Data().FindSkin(skinName);
        if (!skin || skin->Count() == 0) return false;
        for (const auto& [slotIndex, attachments] : skin->Attachments())
            for (const auto& [name, attachment] : attachments) {
                const Slot& slot = skeleton.Slots()[static_cast<std::size_t>(slotIndex)];
                if (slot.attachmentName == name && slot.attachment != attachment) return false;
            }
        return true;
    }

    /// True when no slot that `skinName` dresses shows that skin's attachment.
    static bool ShowsNoneOf(MCController& mc, std::string_view skinName) {
        Skeleton& skeleton = SkeletonOf(mc);
        const Skin* skin = skeleton.Data().FindSkin(skinName);
        if (!skin) return false;
        for (const auto& [slotIndex, attachments] : skin->Attachments())
            for (const auto& [name, attachment] : attachments)
                if (skeleton.Slots()[static_cast<std::size_t>(slotIndex)].attachment == attachment) return false;
        return true;
    }
};

}  // namespace vel::test
