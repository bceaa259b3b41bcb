/*
 * Keeps one entry per track, moves their times forward and turns the passed times into callbacks
 * and a pose. Update first advances every entry, which only queues notices, then delivers them;
 * Apply is separate and writes the current times into a skeleton, lower tracks first. A replaced
 * or cleared entry goes through Retire, which fires End at once, notes its animation for a pose
 * reset and keeps the entry alive, since callbacks and queued notices may still point to it.
 */
#include "platform/skeleton/AnimationState.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <fmt/format.h>

#include "platform/assets/AssetErrors.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/skeleton/Skeleton.h"

namespace vel {

// With a duration of 2 s and a track time of 4.5 s, a loop is at 0.5 s while a single play holds
// its end at 2 s.
float TrackEntry::AnimationTime() const {
    float duration = animation_->Duration();
    if (duration <= 0) return 0;
    if (!loop_) return std::min(trackTime_, duration);
    return std::fmod(trackTime_, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) { assert(data_); }

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* animation = data_->FindAnimation(name);
    if (!animation) {
        // Once per owner and name: a script may ask every frame.
        AssetErrors::Report(owner.empty() ? fmt::format("{}: no animation named \"{}\"", data_->Source(), name)
                                          : fmt::format("{}: no animation named \"{}\" in {}", owner, name, data_->Source()));
        return nullptr;
    }
    return SetAnimation(track, *animation, loop);
}

// The caller must keep `animation` alive until the first Apply after its entry has ended, because
// the entry and toReset_ hold only a pointer. Tracks skipped over by the resize stay empty.
TrackEntry* AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
    if (track < 0) {
        Log::Errorf("{}: track {} is not a track (0 or more)", data_->Source(), track);
        return nullptr;
    }
    auto index = static_cast<std::size_t>(track);
    if (tracks_.size() <= index) tracks_.resize(index + 1);
    std::unique_ptr<TrackEntry> old = std::move(tracks_[index]);
    tracks_[index].reset(new TrackEntry(animation, track, loop));
    TrackEntry* entry = tracks_[index].get();
    // The new entry is in place before the old one hears its end, so its End may set another.
    if (old) Retire(std::move(old));
    // If the End callback replaced this entry in turn, it is returned already ended, but retired_
    // still owns it.
    return entry;
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)].get();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
    if (auto old = std::move(tracks_[static_cast<std::size_t>(track)])) Retire(std::move(old));
}

void AnimationState::ClearTracks() {
    // The size is read again on each pass, as an End callback may add tracks; an entry it sets on
    // a track already passed stays.
    for (std::size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Retire(std::unique_ptr<TrackEntry> entry) {
    // Set before End runs, so notices still queued for this entry are skipped by Update.
    entry->ended_ = true;
    toReset_.push_back(entry->animation_);
    TrackEntry* raw = entry.get();
    // Kept alive: the caller may be inside one of its callbacks, or still hold it this frame.
    retired_.push_back(std::move(entry));
    if (raw->End) Deliver(*raw, "End", [raw] { raw->End(*raw); });
}

void AnimationState::Deliver(const TrackEntry& entry, const char* callback, const std::function<void()>& fn) const {
    std::string who = owner.empty() ? data_->Source() : owner;
    Engine::Guard(fmt::format("the {} callback of animation '{}' on {}", callback, entry.GetAnimation().Name(), who), fn);
}

void AnimationState::Advance(TrackEntry& entry, float delta) {
    const Animation& animation = *entry.animation_;
    float duration = animation.Duration();
    float from = entry.trackTime_;
    float to = from + delta;
    entry.trackTime_ = to;
    std::vector<const AnimationEvent*> events;
    auto notify = [&](float a, float b, bool includeEnd) {
        events.clear();
        animation.CollectEvents(a, b, includeEnd, events);
        for (const auto* event : events) notices_.push_back({&entry, event});
    };
    // A single play's track time goes on growing past the end, but completed_ keeps the end from
    // being reported again.
    if (!entry.loop_) {
        if (entry.completed_) return;
        bool ends = to >= duration;
        notify(from, std::min(to, duration), ends);
        if (ends) {
            entry.completed_ = true;
            notices_.push_back({&entry, nullptr});
        }
        return;
    }
    // Without a length there are no plays to count, and the loop below would never end; each step
    // that moves time counts as one completion.
    if (duration <= 0) {
        if (delta > 0) notices_.push_back({&entry, nullptr});
        return;
    }
    // A looping entry reports each play it finishes, with that play's events before it.
    float playStart = std::floor(from / duration) * duration;
    float local = from - playStart;
    // With a duration of 2, going from 1.5 to 4.5 collects 1.5 to 2 and a completion, then 0 to 2
    // and a completion, and last 0 to 0.5. A finished play includes its end because the next one
    // restarts at 0.
    while (playStart + duration <= to) {
        notify(local, duration, true);
        notices_.push_back({&entry, nullptr});
        playStart += duration;
        local = 0;
    }
    notify(local, to - playStart, false);
}

void AnimationState::Update(float delta) {
    if (delta < 0) delta = 0;
    ++updating_;
    // A callback may call Update again. The inner call handles only the notices from its own start
    // and cuts the list back to it, leaving the outer ones in place.
    std::size_t first = notices_.size();
    for (auto& entry : tracks_)
        if (entry) Advance(*entry, delta * timeScale * entry->timeScale);
    // Delivered after every track has moved; an entry replaced by an earlier notice hears no more.
    for (std::size_t i = first; i < notices_.size(); ++i) {
        // Copied, because a nested Update may grow the vector and move its elements.
        Notice notice = notices_[i];
        TrackEntry& entry = *notice.entry;
        if (entry.ended_) continue;
        if (notice.event) {
            if (entry.Event) Deliver(entry, "Event", [&] { entry.Event(entry, *notice.event); });
        } else if (entry.Complete) {
            Deliver(entry, "Complete", [&] { entry.Complete(entry); });
        }
    }
    notices_.resize(first);
    --updating_;
    // Only the outermost update frees entries, as its remaining notices may point to retired ones.
    if (updating_ == 0) FreeRetired();
}

void AnimationState::FreeRetired() {
    // Entries retired during this update stay until the end of the next one, as TrackEntry promises.
    retired_.erase(retired_.begin(), retired_.begin() + static_cast<std::ptrdiff_t>(retiredBefore_));
    // Two entries retired in this update are counted here and erased at the end of the next; one
    // retired between updates is not yet counted and lasts one update longer.
    retiredBefore_ = retired_.size();
}

void AnimationState::Apply(Skeleton& skeleton) {
    // Bone and slot indices hold only for the data this state was built on, so the very same
    // object is required.
    if (&skeleton.Data() != data_.get()) {
        Log::Errorf("{}: cannot pose a skeleton of {}", data_->Source(), skeleton.Data().Source());
        return;
    }
    // Resets come before the tracks are applied, so a bone that a current entry also keys ends up
    // with that entry's pose.
    for (const Animation* animation : toReset_) animation->ResetToSetupPose(skeleton);
    toReset_.clear();
    for (auto& entry : tracks_)
        if (entry) entry->animation_->Apply(skeleton, entry->AnimationTime());
}

}  // namespace vel
