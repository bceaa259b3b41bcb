#pragma once
// Keyframe clips for objects without a skeleton (the result marks' "Appear"): named clips of
// scale, alpha and local-position keys with easing, played by name or on enable, and methods
// called when a clip ends. Each key eases to the next one by its `ease` (the tweens' curves).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/MethodBinding.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/tween/Ease.h"

namespace vel {

struct ScalarKey {
    float time = 0;  ///< seconds from the clip's start
    float value = 0;
    Ease ease = Ease::Linear;
    void Fields(FieldVisitor& f) { f("time", time); f("value", value); f("ease", ease); }
};

struct VectorKey {
    float time = 0;
    Vector3 value;
    Ease ease = Ease::Linear;
    void Fields(FieldVisitor& f) { f("time", time); f("value", value); f("ease", ease); }
};

struct KeyframeClip {
    std::string name;
    /// Seconds of one play; 0: the last key's time.
    float duration = 0;
    bool loop = false;
    std::vector<VectorKey> scale;     ///< local scale
    std::vector<ScalarKey> alpha;    ///< alpha of every sprite, skeleton and interface graphic on the object and below
    std::vector<VectorKey> position;  ///< local position
    /// Called at the end of every play (each loop of a looping clip); a binding without a
    /// target calls the animator's own object.
    std::vector<MethodBinding> onEnd;

    float Length() const;
    void Fields(FieldVisitor& f);
};

class Animator : public Component {
public:
    std::vector<KeyframeClip> clips;
    /// Played by OnEnable when `playOnEnable` (each time the object is shown).
    std::string defaultClip;
    bool playOnEnable = true;
    float speed = 1;

    /// Starts a clip from its beginning and applies its first frame. An unknown name logs one
    /// error line and changes nothing.
    bool Play(std::string_view name);
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    /// The clip playing, or null.
    const KeyframeClip* current() const;
    /// Seconds into the current play.
    float time() const { return time_; }
    /// Code listeners at a clip's end, after its calls.
    std::function<void(const std::string& clip)> onClipEnd;

    void OnEnable() override;
    void Update() override;
    void Fields(FieldVisitor& f) override;
    void Methods(MethodVisitor& m) override;

private:
    void Apply(const KeyframeClip& clip, float t);
    void Finish(const KeyframeClip& clip);

    int playing_ = -1;
    float time_ = 0;
};

}  // namespace vel
