/*
 * Validates a parsed skeleton document and converts it into SkeletonData, stopping at the first
 * problem with an exception that carries the source and a JSON pointer. Bones are read first, then
 * slots, then skins and animations, because each later part refers to bones or slots by name and
 * is stored with their indices. The reader methods pass the pointer of the current node down as a
 * string, so a nested failure can name its exact place. Members outside a node's allowed list are
 * errors, not ignored.
 */
#include "platform/skeleton/SkeletonJson.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <string_view>

#include <fmt/format.h>

#include "platform/skeleton/SkeletonData.h"

namespace vel {
namespace {

using nlohmann::json;

/// JSON pointer of a member (RFC 6901 escaping, so a skin named "Clothes/Towel" stays one step).
std::string Member(const std::string& path, std::string_view key) {
    // Escapes in a single pass, so the tilde of an inserted escape is not escaped again: a key
    // "a~1" becomes "a~01", which a pointer decoder turns back into "a~1" and not into "a/".
    std::string escaped;
    for (char ch : key) {
        if (ch == '~') escaped += "~0";
        else if (ch == '/') escaped += "~1";
        else escaped += ch;
    }
    return path + "/" + escaped;
}

std::string Element(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

// Holds the state of one read. The helpers are const; only Read fills bones_ and slots_, and it
// moves both into the result at the end, so a Reader serves for a single call.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    std::shared_ptr<const SkeletonData> Read(const json& root);

private:
    // Being noreturn matters to callers such as Curve and ReadAttachment: they end a branch with
    // Fail and need no dummy return value or further handling. An empty path means the document
    // root and is shown as "/".
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
        throw SkeletonDataError(fmt::format("{}: {}: {}", source_, path.empty() ? "/" : path, message));
    }

    void RequireObject(const json& node, const std::string& path, std::initializer_list<std::string_view> allowed) const;
    void RequireArray(const json& node, const std::string& path) const {
        if (!node.is_array()) Fail(path, "expected an array");
    }
    float Number(const json& node, const std::string& path, const char* key, float fallback) const;
    std::string String(const json& node, const std::string& path, const char* key, bool required) const;
    Color ParseColor(const json& value, const std::string& path) const;
    CurveType Curve(const json& key, const std::string& path) const;
    float KeyTime(const json& key, const std::string& path, float& previous) const;

    std::vector<BoneData> Bones(const json& node, const std::string& path) const;
    std::vector<SlotData> Slots(const json& node, const std::string& path) const;
    std::shared_ptr<const Attachment> ReadAttachment(const json& node, const std::string& path, std::string name) const;
    std::unique_ptr<Skin> ReadSkin(const json& node, const std::string& path, const std::string& name) const;
    std::unique_ptr<Animation> ReadAnimation(const json& node, const std::string& path, const std::string& name) const;
    BoneTimelines ReadBoneTimelines(const json& node, const std::string& path, int bone, float& last) const;
    SlotTimelines ReadSlotTimelines(const json& node, const std::string& path, int slot, float& last) const;

    int BoneIndex(std::string_view name) const;
    int SlotIndex(std::string_view name) const;

    // A reference, not a copy: the caller's string has to outlive the Reader.
    const std::string& source_;
    // Empty until Read assigns it, and BoneIndex finds nothing before then.
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
};

void Reader::RequireObject(const json& node, const std::string& path,
                           std::initializer_list<std::string_view> allowed) const {
    if (!node.is_object()) Fail(path, "expected an object");
    // Strict on purpose of the format's optional members: a misspelt "scalex" would otherwise
    // leave scaleX at its default without a word. The error points at the unknown key itself.
    for (const auto& [key, value] : node.items()) {
        bool known = false;
        for (auto name : allowed) known = known || name == key;
        if (!known) Fail(Member(path, key), "unknown member");
    }
}

// The fallback applies only when the member is absent. An explicit null is a type error here,
// unlike in String, where null counts as absent. The node must already be known to be an object,
// which callers ensure with RequireObject.
float Reader::Number(const json& node, const std::string& path, const char* key, float fallback) const {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_number()) Fail(Member(path, key), "expected a number");
    auto value = it->get<double>();
    if (!std::isfinite(value)) Fail(Member(path, key), "expected a finite number");
    return static_cast<float>(value);
}

std::string Reader::String(const json& node, const std::string& path, const char* key, bool required) const {
    auto it = node.find(key);
    // Absent and null are treated alike: an error when required, otherwise an empty string. An
    // optional member may also be given as "", so callers can't tell these three cases apart and
    // treat empty as not set.
    if (it == node.end() || it->is_null()) {
        if (required) Fail(Member(path, key), "missing");
        return {};
    }
    if (!it->is_string()) Fail(Member(path, key), "expected a string");
    auto text = it->get<std::string>();
    if (required && text.empty()) Fail(Member(path, key), "must not be empty");
    return text;
}

Color Reader::ParseColor(const json& value, const std::string& path) const {
    // A value that isn't a string becomes empty text, so it fails the length test below and gets
    // the same message as a malformed colour. Testing the size first also keeps text[0] from being
    // read on empty text.
    std::string text = value.is_string() ? value.get<std::string>() : std::string();
    bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
              text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Both digits are known to be hexadecimal by now, so stoi can't throw. "#FF8000" gives 255/255
    // = 1, 128/255 ≈ 0.502 and 0, with alpha 1 because seven characters hold no fourth pair;
    // "#FF800080" reads alpha from position 7 as about 0.502.
    auto channel = [&](std::size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
    return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

CurveType Reader::Curve(const json& key, const std::string& path) const {
    std::string curve = String(key, path, "curve", false);
    // A key without a curve is linear.
    if (curve.empty() || curve == "linear") return CurveType::Linear;
    if (curve == "stepped") return CurveType::Stepped;
    Fail(Member(path, "curve"), fmt::format("unknown curve \"{}\" (linear or stepped)", curve));
}

float Reader::KeyTime(const json& key, const std::string& path, float& previous) const {
    // A missing time reads as 0, so it is valid only while no earlier key of the same list lies
    // above 0. Equal times pass: after a key at 0.5, another at 0.5 is accepted and one at 0.4 is
    // rejected. The caller starts `previous` at 0 for each list and passes the same variable for
    // every key.
    float time = Number(key, path, "time", 0);
    if (time < 0) Fail(Member(path, "time"), "must not be negative");
    if (time < previous) Fail(Member(path, "time"), fmt::format("keys must be in time order ({} after {})", time, previous));
    previous = time;
    return time;
}

// Searches the finished bones_ member, so it works only once Read has stored the result of Bones.
// The index is the position in the JSON array, which is also the position in SkeletonData.
int Reader::BoneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Reader::SlotIndex(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<BoneData> Reader::Bones(const json& node, const std::string& path) const {
    RequireArray(node, path);
    if (node.empty()) Fail(path, "a skeleton needs at least one bone");
    std::vector<BoneData> bones;
    for (std::size_t i = 0; i < node.size(); ++i) {
        const json& item = node[i];
        std::string at = Element(path, i);
        RequireObject(item, at, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"});
        BoneData bone;
        bone.name = String(item, at, "name", true);
        // Names must be unique because slots, animations and child bones refer to a bone by name
        // alone.
        for (const auto& earlier : bones)
            if (earlier.name == bone.name) Fail(Member(at, "name"), fmt::format("duplicate bone \"{}\"", bone.name));
        std::string parent = String(item, at, "parent", false);
        if (!parent.empty()) {
            // Only the bones already read are searched, so a parent's index is lower than its
            // child's. That rules out cycles and self-parenting, and lets a forward pass over the
            // vector meet parents before children. With bones "hip", "leg", the leg gets parent 0;
            // listed the other way round, the read fails.
            for (std::size_t p = 0; p < bones.size(); ++p)
                if (bones[p].name == parent) bone.parent = static_cast<int>(p);
            if (bone.parent < 0)
                Fail(Member(at, "parent"), fmt::format("\"{}\" is not a bone listed before this one", parent));
        }
        bone.x = Number(item, at, "x", 0);
        bone.y = Number(item, at, "y", 0);
        bone.rotation = Number(item, at, "rotation", 0);
        bone.scaleX = Number(item, at, "scaleX", 1);
        bone.scaleY = Number(item, at, "scaleY", 1);
        bone.length = Number(item, at, "length", 0);
        if (bone.length < 0) Fail(Member(at, "length"), "must not be negative");
        bones.push_back(std::move(bone));
    }
    return bones;
}

std::vector<SlotData> Reader::Slots(const json& node, const std::string& path) const {
    RequireArray(node, path);
    std::vector<SlotData> slots;
    for (std::size_t i = 0; i < node.size(); ++i) {
        const json& item = node[i];
        std::string at = Element(path, i);
        RequireObject(item, at, {"name", "bone", "attachment", "color"});
        SlotData slot;
        slot.name = String(item, at, "name", true);
        for (const auto& earlier : slots)
            if (earlier.name == slot.name) Fail(Member(at, "name"), fmt::format("duplicate slot \"{}\"", slot.name));
        std::string bone = String(item, at, "bone", true);
        // Relies on bones_ being complete, so any bone may be named whatever its position in the
        // array.
        slot.bone = BoneIndex(bone);
        if (slot.bone < 0) Fail(Member(at, "bone"), fmt::format("no bone named \"{}\"", bone));
        // The setup attachment name isn't checked against the skins, which are read later; a name
        // that a skin lacks is legal and makes the slot show nothing.
        slot.attachment = String(item, at, "attachment", false);
        if (item.contains("color")) slot.color = ParseColor(item["color"], Member(at, "color"));
        slots.push_back(std::move(slot));
    }
    return slots;
}

// Accepts a path only when it is not empty, has no leading slash or backslash, contains no colon,
// which excludes drive letters and URL schemes, and has no ".." step between separators of either
// kind.
bool SafeAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Compares whole steps, not substrings: "a/../b" splits into "a", ".." and "b" and is
    // rejected, while "a..b.png" is one step and passes. The <= lets a trailing separator yield a
    // last, empty step; for "ui/" start reaches 3, equal to the size, where substr is still valid,
    // and then 4 ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::shared_ptr<const Attachment> Reader::ReadAttachment(const json& node, const std::string& path, std::string name) const {
    // The list is the union of both kinds' members, so each branch below has to reject those that
    // belong to the other kind.
    RequireObject(node, path,
                  {"type", "shape", "image", "width", "height", "x", "y", "rotation", "scaleX", "scaleY", "color"});
    auto attachment = std::make_shared<Attachment>();
    attachment->name = std::move(name);
    std::string type = String(node, path, "type", true);
    if (type == "shape") {
        attachment->kind = AttachmentKind::Shape;
        // Indexing a const json object with a key it lacks is undefined, so presence is tested
        // before node["shape"] is touched. The same pattern guards the other direct lookups in
        // this file.
        if (!node.contains("shape")) Fail(Member(path, "shape"), "missing");
        if (!node["shape"].is_object()) Fail(Member(path, "shape"), "expected an object");
        if (node.contains("image") || node.contains("width") || node.contains("height"))
            Fail(path, "a shape attachment takes no image, width or height");
        // Only the outer type has been checked; the contents of the shape are passed on without
        // validation.
        attachment->shape = node["shape"];
    } else if (type == "region") {
        attachment->kind = AttachmentKind::Region;
        if (node.contains("shape")) Fail(Member(path, "shape"), "a region attachment takes no shape");
        attachment->image = String(node, path, "image", true);
        if (!SafeAssetPath(attachment->image))
            Fail(Member(path, "image"), fmt::format("\"{}\" must be a relative asset path without \"..\"", attachment->image));
        attachment->width = Number(node, path, "width", 0);
        attachment->height = Number(node, path, "height", 0);
        // This also catches a missing size, since the fallback of 0 fails the same test.
        if (attachment->width <= 0) Fail(Member(path, "width"), "must be above 0");
        if (attachment->height <= 0) Fail(Member(path, "height"), "must be above 0");
    } else {
        Fail(Member(path, "type"), fmt::format("unknown attachment type \"{}\" (shape or region)", type));
    }
    attachment->x = Number(node, path, "x", 0);
    attachment->y = Number(node, path, "y", 0);
    attachment->rotation = Number(node, path, "rotation", 0);
    attachment->scaleX = Number(node, path, "scaleX", 1);
    attachment->scaleY = Number(node, path, "scaleY", 1);
    if (node.contains("color")) attachment->color = ParseColor(node["color"], Member(path, "color"));
    return attachment;
}

std::unique_ptr<Skin> Reader::ReadSkin(const json& node, const std::string& path, const std::string& name) const {
    // RequireObject doesn't fit here because the keys are slot and attachment names from the
    // asset, not a fixed set of members.
    if (!node.is_object()) Fail(path, "expected an object of slots");
    auto skin = std::make_unique<Skin>(name);
    for (const auto& [slotName, attachments] : node.items()) {
        std::string slotPath = Member(path, slotName);
        // The skin is keyed by slot index, so slots_ must be complete and its order must not
        // change after this.
        int slot = SlotIndex(slotName);
        if (slot < 0) Fail(slotPath, fmt::format("no slot named \"{}\"", slotName));
        if (!attachments.is_object()) Fail(slotPath, "expected an object of attachments");
        for (const auto& [attachmentName, attachment] : attachments.items()) {
            if (attachmentName.empty()) Fail(slotPath, "an attachment name must not be empty");
            // ReadAttachment returns an object or throws, so the null case of SetAttachment, which
            // removes an entry, isn't reached from here.
            skin->SetAttachment(slot, attachmentName,
                                ReadAttachment(attachment, Member(slotPath, attachmentName), attachmentName));
        }
    }
    return skin;
}

BoneTimelines Reader::ReadBoneTimelines(const json& node, const std::string& path, int bone, float& last) const {
    RequireObject(node, path, {"rotate", "translate", "scale"});
    BoneTimelines timelines;
    timelines.bone = bone;
    // Shared walk over one optional timeline. It checks the members and time of each key, then
    // hands the key to `read` for its values. `previous` restarts for each timeline, so rotate and
    // scale may overlap in time, while `last` belongs to the whole animation and keeps the latest
    // time seen: with rotate ending at 1.0 and scale at 1.5 it becomes 1.5.
    auto eachKey = [&](const char* name, std::initializer_list<std::string_view> members, auto read) {
        if (!node.contains(name)) return;
        std::string at = Member(path, name);
        RequireArray(node[name], at);
        float previous = 0;
        for (std::size_t i = 0; i < node[name].size(); ++i) {
            std::string keyPath = Element(at, i);
            RequireObject(node[name][i], keyPath, members);
            float time = KeyTime(node[name][i], keyPath, previous);
            last = std::max(last, time);
            read(node[name][i], keyPath, time);
        }
    };
    eachKey("rotate", {"time", "value", "curve"}, [&](const json& key, const std::string& at, float time) {
        timelines.rotate.push_back({time, Number(key, at, "value", 0), Curve(key, at)});
    });
    eachKey("translate", {"time", "x", "y", "curve"}, [&](const json& key, const std::string& at, float time) {
        timelines.translate.push_back({time, {Number(key, at, "x", 0), Number(key, at, "y", 0)}, Curve(key, at)});
    });
    eachKey("scale", {"time", "x", "y", "curve"}, [&](const json& key, const std::string& at, float time) {
        // Omitted axes fall back to 1, the neutral scale, where translate uses 0; with 0 here, a
        // key giving only x would flatten the bone.
        timelines.scale.push_back({time, {Number(key, at, "x", 1), Number(key, at, "y", 1)}, Curve(key, at)});
    });
    return timelines;
}

SlotTimelines Reader::ReadSlotTimelines(const json& node, const std::string& path, int slot, float& last) const {
    RequireObject(node, path, {"attachment", "color"});
    SlotTimelines timelines;
    timelines.slot = slot;
    if (node.contains("attachment")) {
        std::string at = Member(path, "attachment");
        RequireArray(node["attachment"], at);
        float previous = 0;
        for (std::size_t i = 0; i < node["attachment"].size(); ++i) {
            const json& key = node["attachment"][i];
            std::string keyPath = Element(at, i);
            RequireObject(key, keyPath, {"time", "name"});
            float time = KeyTime(key, keyPath, previous);
            last = std::max(last, time);
            // The member must be written out even to show nothing, so a forgotten name isn't
            // mistaken for hiding the attachment.
            if (!key.contains("name")) Fail(Member(keyPath, "name"), "missing (a name, or null for none)");
            AttachmentKey parsed{time, std::nullopt};
            // Null leaves the optional empty, meaning no attachment. Since String is called with
            // required set, an empty string is an error, and null is the one way to write none.
            if (!key["name"].is_null()) parsed.name = String(key, keyPath, "name", true);
            timelines.attachment.push_back(std::move(parsed));
        }
    }
    if (node.contains("color")) {
        std::string at = Member(path, "color");
        RequireArray(node["color"], at);
        float previous = 0;
        for (std::size_t i = 0; i < node["color"].size(); ++i) {
            const json& key = node["color"][i];
            std::string keyPath = Element(at, i);
            RequireObject(key, keyPath, {"time", "color", "curve"});
            float time = KeyTime(key, keyPath, previous);
            last = std::max(last, time);
            // Unlike bone keys, which have neutral defaults, a colour key must state its value.
            if (!key.contains("color")) Fail(Member(keyPath, "color"), "missing");
            timelines.color.push_back({time, ParseColor(key["color"], Member(keyPath, "color")), Curve(key, keyPath)});
        }
    }
    return timelines;
}

std::unique_ptr<Animation> Reader::ReadAnimation(const json& node, const std::string& path, const std::string& name) const {
    RequireObject(node, path, {"duration", "bones", "slots", "events"});
    // Raised by reference through the bone and slot readers and by the events below, so all of
    // them must be read before the duration is settled.
    float last = 0;
    std::vector<BoneTimelines> bones;
    if (node.contains("bones")) {
        std::string at = Member(path, "bones");
        if (!node["bones"].is_object()) Fail(at, "expected an object of bones");
        for (const auto& [boneName, timelines] : node["bones"].items()) {
            int bone = BoneIndex(boneName);
            if (bone < 0) Fail(Member(at, boneName), fmt::format("no bone named \"{}\"", boneName));
            bones.push_back(ReadBoneTimelines(timelines, Member(at, boneName), bone, last));
        }
    }
    std::vector<SlotTimelines> slots;
    if (node.contains("slots")) {
        std::string at = Member(path, "slots");
        if (!node["slots"].is_object()) Fail(at, "expected an object of slots");
        for (const auto& [slotName, timelines] : node["slots"].items()) {
            int slot = SlotIndex(slotName);
            if (slot < 0) Fail(Member(at, slotName), fmt::format("no slot named \"{}\"", slotName));
            slots.push_back(ReadSlotTimelines(timelines, Member(at, slotName), slot, last));
        }
    }
    std::vector<AnimationEvent> events;
    if (node.contains("events")) {
        std::string at = Member(path, "events");
        RequireArray(node["events"], at);
        float previous = 0;
        for (std::size_t i = 0; i < node["events"].size(); ++i) {
            std::string keyPath = Element(at, i);
            RequireObject(node["events"][i], keyPath, {"time", "name"});
            float time = KeyTime(node["events"][i], keyPath, previous);
            last = std::max(last, time);
            events.push_back({time, String(node["events"][i], keyPath, "name", true)});
        }
    }
    // Without a duration the animation ends at its latest key or event: times 0.4 and 1.2 give
    // 1.2, and no keys at all give 0. A longer explicit value is kept, a shorter one such as 1.0
    // is refused. Both sides went through the same conversion to float, so a duration written 1.2
    // equals a key written 1.2.
    float duration = Number(node, path, "duration", last);
    if (duration < 0) Fail(Member(path, "duration"), "must not be negative");
    if (last > duration) Fail(Member(path, "duration"), fmt::format("{} s is shorter than a key or event at {} s", duration, last));
    return std::make_unique<Animation>(name, duration, std::move(bones), std::move(slots), std::move(events));
}

std::shared_ptr<const SkeletonData> Reader::Read(const json& root) {
    RequireObject(root, "", {"skeleton", "bones", "slots", "skins", "animations"});
    // Allowed for files that carry it, but nothing inside it is read.
    if (root.contains("skeleton") && !root["skeleton"].is_object()) Fail("/skeleton", "expected an object");
    if (!root.contains("bones")) Fail("/bones", "missing");
    // The order of the reads is fixed: Slots resolves names through bones_, and skins and
    // animations resolve theirs through slots_ and bones_. A file without slots leaves slots_
    // empty, and then any slot named by a skin or animation is an error.
    bones_ = Bones(root["bones"], "/bones");
    if (root.contains("slots")) slots_ = Slots(root["slots"], "/slots");

    std::map<std::string, std::unique_ptr<Skin>, std::less<>> skins;
    if (root.contains("skins")) {
        if (!root["skins"].is_object()) Fail("/skins", "expected an object of skins");
        for (const auto& [name, skin] : root["skins"].items()) {
            if (name.empty()) Fail("/skins", "a skin name must not be empty");
            skins.emplace(name, ReadSkin(skin, Member("/skins", name), name));
        }
    }
    std::map<std::string, std::unique_ptr<Animation>, std::less<>> animations;
    if (root.contains("animations")) {
        if (!root["animations"].is_object()) Fail("/animations", "expected an object of animations");
        for (const auto& [name, animation] : root["animations"].items()) {
            if (name.empty()) Fail("/animations", "an animation name must not be empty");
            animations.emplace(name, ReadAnimation(animation, Member("/animations", name), name));
        }
    }
    // Moving the members is possible only now that no name lookup is left to do; the indices
    // stored in skins and animations remain right because the vectors keep their order.
    return std::make_shared<SkeletonData>(source_, std::move(bones_), std::move(slots_), std::move(skins),
                                          std::move(animations));
}

}  // namespace

std::shared_ptr<const SkeletonData> ReadSkeletonJson(const json& root, const std::string& source) {
    // The temporary Reader lives until Read returns, so its reference to `source` stays valid
    // throughout.
    return Reader(source).Read(root);
}

}  // namespace vel
