#pragma once
// Parsed skeleton asset, shared read-only by every skeleton instance made from it.
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/Skin.h"

namespace vel {

/// A bad skeleton asset; the message names the source and the JSON path ("/bones/2/parent").
class SkeletonDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BoneData {
    std::string name;
    int parent = -1;  ///< index of an earlier bone, or -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  ///< setup pose, local to the parent
    float length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  ///< setup attachment name; empty: none
    Color color = Color::white();
};

class SkeletonData {
public:
    /// Reads a skeleton from parsed JSON; `source` names it in errors and logs. Throws SkeletonDataError.
    static std::shared_ptr<const SkeletonData> FromJson(const nlohmann::json& json, std::string source);
    /// Same from JSON text; syntax errors give the line and column.
    static std::shared_ptr<const SkeletonData> FromText(std::string_view text, std::string source);
    /// Same from a file; the path is the source.
    static std::shared_ptr<const SkeletonData> FromFile(const std::filesystem::path& path);

    SkeletonData(std::string source, std::vector<BoneData> bones, std::vector<SlotData> slots,
                 std::map<std::string, std::unique_ptr<Skin>, std::less<>> skins,
                 std::map<std::string, std::unique_ptr<Animation>, std::less<>> animations);

    /// Where the data came from (asset path or file), for messages.
    const std::string& Source() const { return source_; }
    const std::vector<BoneData>& Bones() const { return bones_; }
    const std::vector<SlotData>& Slots() const { return slots_; }
    /// -1 when absent.
    int FindBoneIndex(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    /// Null when absent, silently: a query, not a request.
    const Skin* FindSkin(std::string_view name) const;
    const Animation* FindAnimation(std::string_view name) const;
    /// The skin named "default", searched after the skeleton's skin; may be null.
    const Skin* DefaultSkin() const { return defaultSkin_; }
    const std::map<std::string, std::unique_ptr<Skin>, std::less<>>& Skins() const { return skins_; }
    const std::map<std::string, std::unique_ptr<Animation>, std::less<>>& Animations() const { return animations_; }

private:
    std::string source_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::map<std::string, std::unique_ptr<Skin>, std::less<>> skins_;
    std::map<std::string, std::unique_ptr<Animation>, std::less<>> animations_;
    const Skin* defaultSkin_ = nullptr;
};

}  // namespace vel
