/*
 * Samples keyed timelines at a given time and writes the result into a skeleton, and picks out the
 * events within a time range. An Animation keeps no playback position, so the caller passes the
 * time on each call. Apply and ResetToSetupPose reach bones and slots by index, so the skeleton
 * must be built from the data the timelines were made for. They change local values only; world
 * transforms stay as they were until Skeleton::UpdateWorldTransform runs.
 */
#include "platform/skeleton/Animation.h"

#include <algorithm>

#include "platform/skeleton/Skeleton.h"

namespace vel {
namespace {

/// Index of the last key at or before `time`, or -1 before the first key.
template <class Key>
int KeyBefore(const std::vector<Key>& keys, float time) {
    // Keys must be sorted by time. With keys at 0, 1 and 2, time 1 finds the key at 2 and so
    // returns index 1; of several keys at the same time, the last one wins.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

/// How far between key i and key i + 1 `time` is, 0 for stepped keys and the last key.
template <class Key>
float Fraction(const std::vector<Key>& keys, int i, float time) {
    const auto& key = keys[static_cast<std::size_t>(i)];
    if (key.curve == CurveType::Stepped || i + 1 >= static_cast<int>(keys.size())) return 0;
    float span = keys[static_cast<std::size_t>(i) + 1].time - key.time;
    // Between keys at 1 s and 3 s, time 1.5 gives 0.25.
    return span > 0 ? Mathf::Clamp01((time - key.time) / span) : 1.0f;
}

// No value when there are no keys or `time` is before the first one, which lets the caller keep
// the setup value.
template <class Key, class Value, class Lerp>
std::optional<Value> Sample(const std::vector<Key>& keys, float time, Lerp lerp) {
    int i = KeyBefore(keys, time);
    if (i < 0) return std::nullopt;
    float t = Fraction(keys, i, time);
    const Value& from = keys[static_cast<std::size_t>(i)].value;
    // Also covers the last key, whose fraction is 0, so the read of key i + 1 below stays in
    // range.
    if (t <= 0) return from;
    return lerp(from, keys[static_cast<std::size_t>(i) + 1].value, t);
}

void ApplyBone(const BoneTimelines& timelines, Bone& bone, float time) {
    // Starting over from the setup pose keeps the += and *= below from piling up frame after
    // frame. It also drops all that a lower track put on this bone, even for properties without
    // keys here.
    bone.SetToSetupPose();
    // Angles are blended as plain numbers, not the shorter way round: halfway from 350 to 10 is
    // 180.
    auto lerpFloat = [](float a, float b, float t) { return a + (b - a) * t; };
    if (auto angle = Sample<FloatKey, float>(timelines.rotate, time, lerpFloat)) bone.rotation += *angle;
    if (auto offset = Sample<Vector2Key, Vector2>(timelines.translate, time, Vector2::Lerp)) {
        bone.x += offset->x;
        bone.y += offset->y;
    }
    if (auto factor = Sample<Vector2Key, Vector2>(timelines.scale, time, Vector2::Lerp)) {
        bone.scaleX *= factor->x;
        bone.scaleY *= factor->y;
    }
}

void ApplySlot(const SlotTimelines& timelines, Skeleton& skeleton, float time) {
    Slot& slot = skeleton.Slots()[static_cast<std::size_t>(timelines.slot)];
    if (!timelines.attachment.empty()) {
        int i = KeyBefore(timelines.attachment, time);
        // The conditional yields a temporary copy; the reference keeps it alive for as long as
        // `wanted` views it.
        const auto& name = i < 0 ? std::optional<std::string>(slot.data->attachment)
                                 : timelines.attachment[static_cast<std::size_t>(i)].name;
        std::string_view wanted = name ? std::string_view(*name) : std::string_view();
        // An unchanged name needs no new lookup, since SetSkin resolves the names again itself.
        if (slot.attachmentName != wanted) skeleton.SetAttachment(timelines.slot, wanted);
    }
    if (!timelines.color.empty())
        slot.color = Sample<ColorKey, Color>(timelines.color, time, Color::Lerp).value_or(slot.data->color);
}

}  // namespace

Animation::Animation(std::string name, float duration, std::vector<BoneTimelines> bones,
                     std::vector<SlotTimelines> slots, std::vector<AnimationEvent> events)
    : name_(std::move(name)), duration_(duration), bones_(std::move(bones)), slots_(std::move(slots)),
      events_(std::move(events)) {
    // CollectEvents stops at the first event past its range, so it needs this order; events at
    // equal times keep the order they were given in.
    std::stable_sort(events_.begin(), events_.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

void Animation::Apply(Skeleton& skeleton, float time) const {
    // std::clamp needs bounds in order, so the duration must not be negative.
    time = std::clamp(time, 0.0f, duration_);
    for (const auto& timelines : bones_)
        ApplyBone(timelines, skeleton.Bones()[static_cast<std::size_t>(timelines.bone)], time);
    for (const auto& timelines : slots_) ApplySlot(timelines, skeleton, time);
}

void Animation::ResetToSetupPose(Skeleton& skeleton) const {
    for (const auto& timelines : bones_) skeleton.Bones()[static_cast<std::size_t>(timelines.bone)].SetToSetupPose();
    for (const auto& timelines : slots_) {
        Slot& slot = skeleton.Slots()[static_cast<std::size_t>(timelines.slot)];
        // Slots get back only what is keyed, unlike bones, which are reset whole.
        if (!timelines.attachment.empty()) skeleton.SetAttachment(timelines.slot, slot.data->attachment);
        if (!timelines.color.empty()) slot.color = slot.data->color;
    }
}

// Appends to `out` without clearing it; the pointers lead into this animation's own list. With an
// exclusive end, an event at 1.0 is left out of 0.4 to 1.0 and found by the next call from 1.0, so
// steps that meet report it once.
void Animation::CollectEvents(float from, float to, bool includeEnd, std::vector<const AnimationEvent*>& out) const {
    for (const auto& event : events_) {
        if (event.time < from) continue;
        if (event.time > to || (event.time == to && !includeEnd)) break;
        out.push_back(&event);
    }
}

}  // namespace vel
