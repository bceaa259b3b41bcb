/*
 * Turns skeleton JSON into a shared, read-only object and answers name lookups on it. The loaders
 * form a chain: a file is read whole into text, text is depth-checked and parsed, and the
 * resulting tree goes to ReadSkeletonJson, which validates it and builds the object. Bone and slot
 * lookups scan their vectors from the front, while skins and animations come from maps keyed by
 * name. Pointers handed out by the lookups belong to the data object and last no longer than it
 * does.
 */
#include "platform/skeleton/SkeletonData.h"
#include "platform/assets/JsonLimits.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/skeleton/SkeletonJson.h"

namespace vel {
namespace {

/// Line and column of a byte offset, counted from 1, for syntax errors.
std::string Where(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

}  // namespace

SkeletonData::SkeletonData(std::string source, std::vector<BoneData> bones, std::vector<SlotData> slots,
                           std::map<std::string, std::unique_ptr<Skin>, std::less<>> skins,
                           std::map<std::string, std::unique_ptr<Animation>, std::less<>> animations)
    : source_(std::move(source)), bones_(std::move(bones)), slots_(std::move(slots)), skins_(std::move(skins)),
      animations_(std::move(animations)) {
    // Has to run after skins_ is filled, since it searches that map; it stays null when no skin
    // has this name.
    defaultSkin_ = FindSkin("default");
}

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(const nlohmann::json& json, std::string source) {
    return ReadSkeletonJson(json, source);
}

std::shared_ptr<const SkeletonData> SkeletonData::FromText(std::string_view text, std::string source) {
    nlohmann::json json;
    try {
        CheckJsonDepth(text);
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw SkeletonDataError(fmt::format("{}: {}: not valid JSON ({})", source, Where(text, e.byte), e.what()));
    }
    return FromJson(json, std::move(source));
}

std::shared_ptr<const SkeletonData> SkeletonData::FromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SkeletonDataError(fmt::format("{}: cannot be read", path.string()));
    std::ostringstream text;
    text << in.rdbuf();
    return FromText(text.str(), path.string());
}

int SkeletonData::FindBoneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlotIndex(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return static_cast<int>(i);
    return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    auto it = skins_.find(name);
    return it == skins_.end() ? nullptr : it->second.get();
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

}  // namespace vel
