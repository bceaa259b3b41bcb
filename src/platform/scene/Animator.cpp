/*
 * Plays one keyframe clip at a time by writing sampled values to the transform and to the colours
 * on the object and below. Play sorts the clip's keys, stores its index in playing_ and shows time
 * 0; Update then advances time_, applies the clip and calls Finish at its end. Length and Sample
 * both rely on that sorting.
 */
#include "platform/scene/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Methods.h"
#include "platform/core/Registry.h"
#include "platform/scene/SkeletonAnimation.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/ui/UiGraphic.h"

VEL_REGISTER_COMPONENT(vel::Animator);

namespace vel {

namespace {

// The keys must not be empty, which Apply checks before each call.
template <class Key> auto Sample(const std::vector<Key>& keys, float t) {
    // Keys are in time order; before the first and after the last the value holds.
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Key& a = keys[i];
        const Key& b = keys[i + 1];
        if (t < b.time) {
            float span = b.time - a.time;
            // The earlier key's ease shapes the whole span. From 0 at 1 s to 10 at 3 s, t = 1.5
            // gives a fraction of 0.25, so 2.5 when linear.
            float e = Evaluate(a.ease, span > 0 ? (t - a.time) / span : 1);
            return a.value + (b.value - a.value) * e;
        }
    }
    return keys.back().value;
}

template <class Key> float LastTime(const std::vector<Key>& keys) { return keys.empty() ? 0 : keys.back().time; }

template <class Key> void SortKeys(std::vector<Key>& keys) {
    // The sort is stable so that keys sharing a time keep their given order: they make a jump, and
    // after that time the later one counts.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

float KeyframeClip::Length() const {
    // A duration past the last key holds the last values; a shorter one cuts the clip off.
    if (duration > 0) return duration;
    return std::max({LastTime(scale), LastTime(alpha), LastTime(position)});
}

void KeyframeClip::Fields(FieldVisitor& f) {
    f("name", name);
    f("duration", duration);
    f("loop", loop);
    f("scale", scale);
    f("alpha", alpha);
    f("position", position);
    f("onEnd", onEnd);
}

const KeyframeClip* Animator::current() const {
    // clips is public and may shrink during a play, so the index is checked on each use.
    return playing_ >= 0 && playing_ < static_cast<int>(clips.size()) ? &clips[static_cast<std::size_t>(playing_)] : nullptr;
}

bool Animator::Play(std::string_view name) {
    auto it = std::find_if(clips.begin(), clips.end(), [&](const KeyframeClip& c) { return c.name == name; });
    if (it == clips.end()) {
        Log::Errorf("{}: no clip named '{}'", Describe(), name);
        return false;
    }
    SortKeys(it->scale);
    SortKeys(it->alpha);
    SortKeys(it->position);
    playing_ = static_cast<int>(it - clips.begin());
    time_ = 0;
    Apply(*it, 0);
    return true;
}

// The object keeps its present pose, and no end calls are made.
void Animator::Stop() { playing_ = -1; }

void Animator::OnEnable() {
    if (playOnEnable && !defaultClip.empty()) Play(defaultClip);
}

void Animator::Update() {
    const KeyframeClip* clip = current();
    if (!clip) return;
    time_ += engine().time().deltaTime * speed;
    float length = clip->Length();
    if (time_ < length) {
        Apply(*clip, time_);
        return;
    }
    // The remainder carries over: with a length of 1, time 1.1 goes on at 0.1. A looping clip of
    // length 0 ends like a plain one, since fmod by 0 gives NaN.
    if (clip->loop && length > 0) {
        time_ = std::fmod(time_, length);
        Apply(*clip, time_);
    } else {
        time_ = length;
        Apply(*clip, length);
        // Cleared before Finish, so that a clip started by an end call stays playing.
        playing_ = -1;
    }
    Finish(*clip);
}

void Animator::Apply(const KeyframeClip& clip, float t) {
    Transform& tr = transform();
    if (!clip.scale.empty()) tr.set_localScale(Sample(clip.scale, t));
    if (!clip.position.empty()) tr.set_localPosition(Sample(clip.position, t));
    if (clip.alpha.empty()) return;
    float a = Sample(clip.alpha, t);
    // Alpha is overwritten, not multiplied, so differences between the children's alphas are lost;
    // the other colour channels stay.
    for (SpriteRenderer* s : gameObject().GetComponentsInChildren<SpriteRenderer>(true)) s->color.a = a;
    for (SkeletonAnimation* s : gameObject().GetComponentsInChildren<SkeletonAnimation>(true)) s->color.a = a;
    for (UiGraphic* g : gameObject().GetComponentsInChildren<UiGraphic>(true)) g->color.a = a;
}

void Animator::Finish(const KeyframeClip& clip) {
    // Copies: a call may play another clip, or change the clips.
    std::vector<MethodBinding> calls = clip.onEnd;
    std::string name = clip.name;
    for (MethodBinding& call : calls) {
        // An earlier call may have destroyed this animator.
        if (IsDestroyed()) return;
        // Only an unset target falls back to the animator's object; a dangling one goes to Invoke
        // as it is.
        if (!call.target && !call.target.IsDangling()) call.target = &gameObject();
        call.Invoke({}, Describe());
    }
    if (onClipEnd && !IsDestroyed()) onClipEnd(name);
}

void Animator::Fields(FieldVisitor& f) {
    f("clips", clips);
    f("defaultClip", defaultClip);
    f("playOnEnable", playOnEnable);
    f("speed", speed);
}

void Animator::Methods(MethodVisitor& m) {
    m("Play", [this](const MethodArg& arg) { Play(ArgText(arg)); });
    m("Stop", [this] { Stop(); });
}

}  // namespace vel
