#pragma once
// The checks and clamps every back end applies to a new voice (engine-internal).
#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

namespace vel {

/// Logs why a voice cannot start; false when it cannot.
inline bool CanPlay(const AudioClip* clip, float pitch) {
    if (!clip) {
        Log::Error("Audio: cannot play a missing clip");
        return false;
    }
    if (!(pitch > 0) || !std::isfinite(pitch)) {
        Log::Errorf("Audio: cannot play {} at pitch {}: the pitch must be above 0", clip->name(), pitch);
        return false;
    }
    return true;
}

inline float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
inline float ClampPan(float p) { return std::isfinite(p) ? std::clamp(p, -1.0f, 1.0f) : 0.0f; }

}  // namespace vel
