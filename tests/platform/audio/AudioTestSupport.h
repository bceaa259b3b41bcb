#pragma once
// Small measurements of synthesised sound shared by the audio tests.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "platform/audio/AudioClip.h"

namespace vel::test {

/// Largest |sample| of channel `channel` between two times (seconds).
inline float PeakBetween(const AudioClip& clip, double from, double to, int channel = 0) {
    auto ch = static_cast<std::size_t>(clip.channels());
    auto a = static_cast<std::size_t>(std::max(0.0, from) * AudioClip::kSampleRate);
    auto b = std::min(clip.frames(), static_cast<std::size_t>(to * AudioClip::kSampleRate));
    float peak = 0;
    for (std::size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(clip.samples()[i * ch + static_cast<std::size_t>(channel)]));
    return peak;
}

/// Separate bursts of sound: loud stretches (10 ms windows above `threshold` of the clip's peak)
/// parted by at least 30 ms of quiet, so the dips of a waveform or a tremolo do not count.
inline int CountBursts(const AudioClip& clip, float threshold = 0.05f) {
    float peak = PeakBetween(clip, 0, clip.length());
    constexpr double window = 0.01;
    int bursts = 0, quietWindows = 3;
    for (double t = 0; t < clip.length(); t += window) {
        if (PeakBetween(clip, t, t + window) > threshold * peak) {
            if (quietWindows >= 3) ++bursts;
            quietWindows = 0;
        } else {
            ++quietWindows;
        }
    }
    return bursts;
}

/// Sign changes of the first channel between two times: twice the frequency for a tone.
inline int ZeroCrossings(const AudioClip& clip, double from, double to) {
    auto ch = static_cast<std::size_t>(clip.channels());
    auto a = static_cast<std::size_t>(from * AudioClip::kSampleRate);
    auto b = std::min(clip.frames(), static_cast<std::size_t>(to * AudioClip::kSampleRate));
    int count = 0;
    for (std::size_t i = a + 1; i < b; ++i)
        if ((clip.samples()[(i - 1) * ch] < 0) != (clip.samples()[i * ch] < 0)) ++count;
    return count;
}

}  // namespace vel::test
