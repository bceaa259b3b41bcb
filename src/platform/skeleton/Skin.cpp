/*
 * Stores a skin's attachments by slot index and then by name, with lookups that give null when
 * either is absent. SetAttachment is the path for changes, and AddSkin goes through it too.
 */
#include "platform/skeleton/Skin.h"

namespace vel {

void Skin::SetAttachment(int slotIndex, std::string_view name, AttachmentPtr attachment) {
    auto& slot = slots_[slotIndex];
    auto it = slot.find(name);
    if (!attachment) {
        if (it != slot.end()) slot.erase(it);
        // The indexing above creates an entry for an unknown slot, so a removal must drop it again
        // when empty. `slot` dangles after this.
        if (slot.empty()) slots_.erase(slotIndex);
        return;
    }
    if (it != slot.end())
        it->second = std::move(attachment);
    else
        slot.emplace(std::string(name), std::move(attachment));
}

void Skin::AddSkin(const Skin& other) {
    if (&other == this) return;
    // On a clash the other skin's attachment replaces this one's.
    for (const auto& [slotIndex, attachments] : other.slots_)
        for (const auto& [name, attachment] : attachments) SetAttachment(slotIndex, name, attachment);
}

Skin::AttachmentPtr Skin::GetAttachmentPtr(int slotIndex, std::string_view name) const {
    auto slot = slots_.find(slotIndex);
    if (slot == slots_.end()) return nullptr;
    auto it = slot->second.find(name);
    return it == slot->second.end() ? nullptr : it->second;
}

const Attachment* Skin::GetAttachment(int slotIndex, std::string_view name) const {
    auto slot = slots_.find(slotIndex);
    if (slot == slots_.end()) return nullptr;
    auto it = slot->second.find(name);
    return it == slot->second.end() ? nullptr : it->second.get();
}

std::size_t Skin::Count() const {
    std::size_t n = 0;
    for (const auto& [slot, attachments] : slots_) n += attachments.size();
    return n;
}

}  // namespace vel
