/*
 * Changes PCM in two independent ways: ConvertPcm hands raw bytes to SDL to change sample format,
 * channel count and rate, while ResampleForPitch shortens or stretches float frames at an
 * unchanged nominal rate.
 */
#include "platform/audio/AudioConvert.h"

#include <cmath>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/audio/AudioClip.h"

namespace vel {

std::vector<std::uint8_t> ConvertPcm(std::span<const std::uint8_t> data, PcmFormat from, PcmFormat to, std::string_view what) {
    // A whole-buffer converter rather than SDL_AudioStream: the stream drops the last few
    // milliseconds of a resampled sound on flush.
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, from.sdlFormat, static_cast<Uint8>(from.channels), from.rate, to.sdlFormat,
                                  static_cast<Uint8>(to.channels), to.rate);
    if (built < 0) throw AudioClipError(fmt::format("{}: cannot convert its samples: {}", what, SDL_GetError()));
    std::vector<std::uint8_t> buffer(data.begin(), data.end());
    // Zero means the two formats already match, so the copy is the result.
    if (built == 0 || data.empty()) return buffer;
    cvt.len = static_cast<int>(data.size());
    // SDL converts in place and intermediate steps can outgrow the input, so the buffer gets
    // len_mult times the room first and is cut to len_cvt, the real result size, afterwards.
    buffer.resize(data.size() * static_cast<std::size_t>(cvt.len_mult));
    cvt.buf = buffer.data();
    if (SDL_ConvertAudio(&cvt) != 0) throw AudioClipError(fmt::format("{}: cannot convert its samples: {}", what, SDL_GetError()));
    buffer.resize(static_cast<std::size_t>(cvt.len_cvt));
    return buffer;
}

std::vector<float> ResampleForPitch(std::span<const float> samples, int channels, double pitch) {
    auto ch = static_cast<std::size_t>(channels);
    std::size_t frames = samples.size() / ch;
    if (frames == 0) return {};
    // Rounds up so the tail is kept: 5 frames at pitch 2 give 3, read at positions 0, 2 and 4.
    auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) / pitch));
    std::vector<float> out(outFrames * ch);
    for (std::size_t i = 0; i < outFrames; ++i) {
        double pos = static_cast<double>(i) * pitch;
        // Both neighbours stop at the last frame. With 3 frames at pitch 0.5, position 2.5 has a
        // and b at 2, so the last sample is held.
        auto a = std::min(static_cast<std::size_t>(pos), frames - 1);
        std::size_t b = std::min(a + 1, frames - 1);
        auto t = static_cast<float>(pos - static_cast<double>(a));
        for (std::size_t c = 0; c < ch; ++c)
            out[i * ch + c] = samples[a * ch + c] + (samples[b * ch + c] - samples[a * ch + c]) * t;
    }
    return out;
}

}  // namespace vel
