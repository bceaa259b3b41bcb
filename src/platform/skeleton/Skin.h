#pragma once
// A named set of attachments by slot and attachment name. Skins are combined by adding one into
// another: a later addition replaces an earlier attachment of the same slot and name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/skeleton/Attachment.h"

namespace vel {

class Skin {
public:
    using AttachmentPtr = std::shared_ptr<const Attachment>;
    /// Attachments of one slot by attachment name.
    using SlotAttachments = std::map<std::string, AttachmentPtr, std::less<>>;

    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    /// Adds or replaces one attachment; a null attachment removes the entry.
    void SetAttachment(int slotIndex, std::string_view name, AttachmentPtr attachment);
    /// Adds every attachment of `other`, replacing ours where slot and name are the same.
    void AddSkin(const Skin& other);
    /// Same, for a lookup result: a null skin adds nothing (the lookup has already said why).
    void AddSkin(const Skin* other) {
        if (other) AddSkin(*other);
    }
    /// Null when this skin has no such attachment.
    const Attachment* GetAttachment(int slotIndex, std::string_view name) const;
    AttachmentPtr GetAttachmentPtr(int slotIndex, std::string_view name) const;
    void Clear() { slots_.clear(); }
    /// Slot index → attachments, for renderers and tools that list a skin.
    const std::map<int, SlotAttachments>& Attachments() const { return slots_; }
    std::size_t Count() const;

private:
    std::string name_;
    std::map<int, SlotAttachments> slots_;
};

}  // namespace vel
