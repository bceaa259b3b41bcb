#include "platform/audio/AudioConvert.h"

#include <cmath>
#include <memory>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/audio/AudioClip.h"

namespace vel {

std::vector<std::uint8_t> ConvertPcm(std::span<const std::uint8_t> data, PcmFormat from, PcmFormat to, std::string_view what) {
    std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
        SDL_NewAudioStream(from.sdlFormat, static_cast<Uint8>(from.channels), from.rate, to.sdlFormat,
                           static_cast<Uint8>(to.channels), to.rate),
        &SDL_FreeAudioStream);
    if (!stream) throw AudioClipError(fmt::format("{}: cannot convert its samples: {}", what, SDL_GetError()));
    if ((!data.empty() && SDL_AudioStreamPut(stream.get(), data.data(), static_cast<int>(data.size())) != 0) ||
        SDL_AudioStreamFlush(stream.get()) != 0)
        throw AudioClipError(fmt::format("{}: cannot convert its samples: {}", what, SDL_GetError()));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())));
    int got = out.empty() ? 0 : SDL_AudioStreamGet(stream.get(), out.data(), static_cast<int>(out.size()));
    if (got < 0) throw AudioClipError(fmt::format("{}: cannot convert its samples: {}", what, SDL_GetError()));
    out.resize(static_cast<std::size_t>(got));
    return out;
}

std::vector<float> ResampleForPitch(std::span<const float> samples, int channels, double pitch) {
    auto ch = static_cast<std::size_t>(channels);
    std::size_t frames = samples.size() / ch;
    if (frames == 0) return {};
    auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) / pitch));
    std::vector<float> out(outFrames * ch);
    for (std::size_t i = 0; i < outFrames; ++i) {
        double pos = static_cast<double>(i) * pitch;
        auto a = std::min(static_cast<std::size_t>(pos), frames - 1);
        std::size_t b = std::min(a + 1, frames - 1);
        auto t = static_cast<float>(pos - static_cast<double>(a));
        for (std::size_t c = 0; c < ch; ++c)
            out[i * ch + c] = samples[a * ch + c] + (samples[b * ch + c] - samples[a * ch + c]) * t;
    }
    return out;
}

}  // namespace vel
