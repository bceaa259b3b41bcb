/*
 * Holds the changeable pose of one skeleton: local bone values, slot colors and attachments, the
 * chosen skin and the draw order. Bones and slots are stored in the order of the shared
 * SkeletonData, so an index means the same in both. Changes to bones, flips or position reach the
 * world transforms only through UpdateWorldTransform, which must therefore run before DrawList.
 * Slots remember their attachment by name, and the name is resolved through the skin, then the
 * default skin.
 */
#include "platform/skeleton/Skeleton.h"

#include <cassert>

#include "platform/core/Log.h"

namespace vel {

// Resets local values only; `world` keeps its last result.
void Bone::SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    assert(data_);
    for (const auto& boneData : data_->Bones()) {
        Bone bone;
        // Points into the shared data, which data_ keeps alive for the skeleton.
        bone.data = &boneData;
        bone.parent = boneData.parent;
        bones_.push_back(bone);
    }
    for (const auto& slotData : data_->Slots()) {
        Slot slot;
        slot.data = &slotData;
        slot.bone = slotData.bone;
        slots_.push_back(std::move(slot));
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

const Skin* Skeleton::FindSkin(std::string_view name) const {
    const Skin* skin = data_->FindSkin(name);
    if (!skin) Log::Errorf("{}: no skin named \"{}\"", data_->Source(), name);
    return skin;
}

void Skeleton::SetSkin(const Skin* skin) {
    if (skin)
        skin_.emplace(*skin);
    else
        skin_.reset();
    // A name that neither the new skin nor the default one has shows nothing, but it stays on the
    // slot and may be found again after a later skin change.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        slots_[i].attachment = GetAttachment(static_cast<int>(i), slots_[i].attachmentName);
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* skin = FindSkin(name);
    // An unknown name leaves the current skin in place; FindSkin has logged it.
    if (!skin) return false;
    SetSkin(skin);
    return true;
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
    // The draw order also goes back to the slots' own order.
    drawOrder_.resize(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        drawOrder_[i] = static_cast<int>(i);
        slots_[i].color = slots_[i].data->color;
        SetAttachment(static_cast<int>(i), slots_[i].data->attachment);
    }
}

void Skeleton::UpdateWorldTransform() {
    // Roots hang from this transform instead of a parent bone: with flipX and position x 5, a root
    // at x 2 lands at 3.
    Affine2 origin{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, position.x, position.y};
    for (auto& bone : bones_) {
        Affine2 local = Affine2::FromTRS({bone.x, bone.y}, bone.rotation, {bone.scaleX, bone.scaleY});
        // Parents come before children in the data, so a parent's world is already current.
        const Affine2& parent = bone.parent < 0 ? origin : bones_[static_cast<std::size_t>(bone.parent)].world;
        // The bone's own transform acts first, then the parent's: under a parent at (10, 0) turned
        // 90 degrees, a child at (2, 0) lands at (10, 2).
        bone.world = parent * local;
    }
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_->FindBoneIndex(name);
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_->FindSlotIndex(name);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

// The chosen skin is asked first and the default skin fills its gaps. An empty name means the slot
// shows nothing.
std::shared_ptr<const Attachment> Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (auto found = skin_->GetAttachmentPtr(slotIndex, name)) return found;
    if (const Skin* fallback = data_->DefaultSkin()) return fallback->GetAttachmentPtr(slotIndex, name);
    return nullptr;
}

void Skeleton::SetAttachment(int slotIndex, std::string_view name) {
    // `at` throws for an index out of range, and a negative one becomes a huge value that is out
    // of range too.
    Slot& slot = slots_.at(static_cast<std::size_t>(slotIndex));
    slot.attachmentName.assign(name);
    slot.attachment = GetAttachment(slotIndex, name);
}

namespace {
Color Multiply(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
}  // namespace

// The items hold bare pointers to the slots' attachments, so use the list before attachments or
// the skin change.
std::vector<SkeletonDrawItem> Skeleton::DrawList() const {
    std::vector<SkeletonDrawItem> items;
    items.reserve(drawOrder_.size());
    for (int index : drawOrder_) {
        const Slot& slot = slots_[static_cast<std::size_t>(index)];
        if (!slot.attachment) continue;
        const Bone& bone = bones_[static_cast<std::size_t>(slot.bone)];
        // Places the attachment relative to its bone first, then the bone in the world. Colors
        // multiply per channel, so a skeleton alpha of 0.5 and a slot alpha of 0.5 give 0.25 for
        // an opaque attachment.
        items.push_back({index, slot.attachment.get(), bone.world * slot.attachment->Local(),
                         Multiply(Multiply(color, slot.color), slot.attachment->color)});
    }
    return items;
}

}  // namespace vel
