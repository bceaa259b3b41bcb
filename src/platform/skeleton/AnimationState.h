#pragma once
// Plays animations on numbered tracks (higher tracks are applied over lower ones). Setting an
// animation replaces the track's entry at once, with no mixing. Notifications are collected
// while the tracks advance and delivered after, so a callback may set animations freely.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/Animation.h"
#include "platform/skeleton/SkeletonData.h"

namespace vel {

class Skeleton;

/// One animation playing on a track. Owned by the state: valid while it is the track's entry,
/// and after it is replaced or cleared until the end of the next Update.
class TrackEntry {
public:
    const Animation& GetAnimation() const { return *animation_; }
    int TrackIndex() const { return track_; }
    bool Loop() const { return loop_; }
    /// Seconds since the entry started (scaled), not wrapped by loops.
    float TrackTime() const { return trackTime_; }
    /// Seconds into the current play.
    float AnimationTime() const;
    /// True once replaced or cleared; its notifications have stopped.
    bool Ended() const { return ended_; }

    float timeScale = 1;
    /// At the end of each play: once for a single play, at every loop for a looping one.
    std::function<void(TrackEntry&)> Complete;
    /// Each animation event as its time is passed.
    std::function<void(TrackEntry&, const AnimationEvent&)> Event;
    /// When replaced or cleared; the last notification of the entry.
    std::function<void(TrackEntry&)> End;

private:
    friend class AnimationState;
    TrackEntry(const Animation& animation, int track, bool loop) : animation_(&animation), track_(track), loop_(loop) {}

    const Animation* animation_;
    int track_;
    bool loop_;
    float trackTime_ = 0;
    bool completed_ = false;  ///< a single play has reported its end
    bool ended_ = false;
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Replaces the track's entry at once. An unknown name logs one error line, changes nothing
    /// and returns null.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* SetAnimation(int track, const Animation& animation, bool loop);
    /// Null when the track is empty.
    TrackEntry* GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    /// Advances every track by `delta` seconds × timeScale × the entry's time scale, then
    /// delivers the events and completions passed, in time order per track.
    void Update(float delta);
    /// Poses the skeleton for the current entries (bones and slots an ended entry keyed go back
    /// to the setup pose first). Call UpdateWorldTransform after.
    void Apply(Skeleton& skeleton);

    const SkeletonData& Data() const { return *data_; }
    float timeScale = 1;
    /// Who is animated, for the log line of a callback that throws (a component sets itself).
    std::string owner;

private:
    struct Notice {
        TrackEntry* entry;
        const AnimationEvent* event;  ///< null: a completion
    };

    void Retire(std::unique_ptr<TrackEntry> entry);
    void Advance(TrackEntry& entry, float delta);
    void FreeRetired();
    /// Runs a callback of `entry`; what it throws is logged and the other notifications go on.
    void Deliver(const TrackEntry& entry, const char* callback, const std::function<void()>& fn) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::unique_ptr<TrackEntry>> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> retired_;
    std::vector<const Animation*> toReset_;  ///< animations whose pose must be undone at the next Apply
    std::vector<Notice> notices_;
    std::size_t retiredBefore_ = 0;  ///< how many of retired_ date from before the current update
    int updating_ = 0;
};

}  // namespace vel
