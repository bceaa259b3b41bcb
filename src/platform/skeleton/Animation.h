#pragma once
// One named animation of a skeleton: keyed bone and slot values over time, and events.
// Bone values are relative to the setup pose: rotation adds degrees, translation adds world
// units, scale multiplies. Before its first key a timeline leaves the setup pose.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace vel {

class Skeleton;

/// How a key moves to the next one.
enum class CurveType { Linear, Stepped };

struct FloatKey {
    float time = 0;
    float value = 0;
    CurveType curve = CurveType::Linear;
};

struct Vector2Key {
    float time = 0;
    Vector2 value;
    CurveType curve = CurveType::Linear;
};

struct ColorKey {
    float time = 0;
    Color value;
    CurveType curve = CurveType::Linear;
};

struct AttachmentKey {
    float time = 0;
    std::optional<std::string> name;  ///< no value: the slot shows nothing
};

struct BoneTimelines {
    int bone = -1;
    std::vector<FloatKey> rotate;
    std::vector<Vector2Key> translate;
    std::vector<Vector2Key> scale;
};

struct SlotTimelines {
    int slot = -1;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

struct AnimationEvent {
    float time = 0;
    std::string name;
};

class Animation {
public:
    Animation(std::string name, float duration, std::vector<BoneTimelines> bones,
              std::vector<SlotTimelines> slots, std::vector<AnimationEvent> events);

    const std::string& Name() const { return name_; }
    /// Seconds of one play.
    float Duration() const { return duration_; }
    const std::vector<BoneTimelines>& Bones() const { return bones_; }
    const std::vector<SlotTimelines>& Slots() const { return slots_; }
    /// Sorted by time.
    const std::vector<AnimationEvent>& Events() const { return events_; }

    /// Poses the keyed bones and slots at `time` (seconds into one play, clamped to it).
    void Apply(Skeleton& skeleton, float time) const;
    /// Puts what this animation keys back to the setup pose (when it stops showing).
    void ResetToSetupPose(Skeleton& skeleton) const;
    /// Events with from <= time < to, or from <= time <= to when `includeEnd`.
    void CollectEvents(float from, float to, bool includeEnd, std::vector<const AnimationEvent*>& out) const;

private:
    std::string name_;
    float duration_;
    std::vector<BoneTimelines> bones_;
    std::vector<SlotTimelines> slots_;
    std::vector<AnimationEvent> events_;
};

}  // namespace vel
