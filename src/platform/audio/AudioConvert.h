#pragma once
// Sample conversions shared by the WAV loader and the mixer back end (engine-internal).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vel {

struct PcmFormat {
    std::uint16_t sdlFormat;  ///< an SDL_AudioFormat (AUDIO_S16SYS, AUDIO_F32SYS, ...)
    int channels;
    int rate;
};

/// Converts raw PCM between formats with SDL's audio stream; `what` names the sound in errors.
/// Throws AudioClipError.
std::vector<std::uint8_t> ConvertPcm(std::span<const std::uint8_t> data, PcmFormat from, PcmFormat to, std::string_view what);

/// Plays `samples` `pitch` times faster (and higher) by linear interpolation: about
/// frames / pitch frames come out. `pitch` must be above 0.
std::vector<float> ResampleForPitch(std::span<const float> samples, int channels, double pitch);

}  // namespace vel
