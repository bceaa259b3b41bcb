#pragma once
// One posed instance of skeleton data: bones with local and world transforms, slots showing
// attachments from the current skin, a draw order. World values are in skeleton space; the
// scene component multiplies them by its object's transform.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/skeleton/Affine2.h"
#include "platform/skeleton/SkeletonData.h"

namespace vel {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  ///< current local pose
    Affine2 world;  ///< skeleton space, valid after UpdateWorldTransform

    void SetToSetupPose();
    Vector2 WorldPosition() const { return world.Translation(); }
    float WorldRotation() const { return world.RotationX(); }
};

struct Slot {
    const SlotData* data = nullptr;
    int bone = 0;
    Color color = Color::white();
    std::string attachmentName;  ///< empty: shows nothing
    /// Resolved from the skin (then the default skin); null when the name is empty or missing.
    std::shared_ptr<const Attachment> attachment;
};

/// One attachment to draw, in draw order.
struct SkeletonDrawItem {
    int slot = 0;
    const Attachment* attachment = nullptr;
    Affine2 transform;  ///< attachment space → skeleton space
    Color color;        ///< skeleton × slot × attachment colour
};

class Skeleton {
public:
    /// Starts in the setup pose with no skin (default-skin attachments only) and world transforms computed.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return data_; }

    /// A skin of the data by name; an unknown name logs one error line and gives null.
    const Skin* FindSkin(std::string_view name) const;
    /// Shows `skin` (the skeleton keeps its own copy; null: no skin). Slots keep their attachment
    /// names and look them up in the new skin; call SetSlotsToSetupPose to show setup attachments.
    void SetSkin(const Skin* skin);
    /// By name; an unknown name logs one error line, changes nothing and returns false.
    bool SetSkin(std::string_view name);
    /// Null when no skin is set.
    const Skin* GetSkin() const { return skin_ ? &*skin_ : nullptr; }

    void SetBonesToSetupPose();
    /// Setup colours, setup attachments (through the current skin) and setup draw order.
    void SetSlotsToSetupPose();
    void SetToSetupPose() {
        SetBonesToSetupPose();
        SetSlotsToSetupPose();
    }
    /// Recomputes every bone's world transform from the local poses, parents first.
    void UpdateWorldTransform();

    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    /// Slot indices, back to front.
    const std::vector<int>& DrawOrder() const { return drawOrder_; }
    std::vector<int>& DrawOrder() { return drawOrder_; }

    /// Looks `name` up in the skin, then the default skin; null when neither has it.
    std::shared_ptr<const Attachment> GetAttachment(int slotIndex, std::string_view name) const;
    /// Shows attachment `name` on a slot (empty: nothing). A name no skin has shows nothing.
    void SetAttachment(int slotIndex, std::string_view name);

    /// Mirrors the whole skeleton around its origin.
    bool flipX = false, flipY = false;
    /// Origin of the root bones in skeleton space.
    Vector2 position;
    /// Tint over every slot.
    Color color = Color::white();

    /// Attachments to draw back to front, with transforms from the last UpdateWorldTransform.
    std::vector<SkeletonDrawItem> DrawList() const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    std::optional<Skin> skin_;
};

}  // namespace vel
