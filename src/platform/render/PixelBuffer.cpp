/*
 * Rounds float colours to bytes and allocates zeroed pixel storage.
 */
#include "platform/render/PixelBuffer.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace vel {

Rgba8 Rgba8::From(Color c) {
    // Clamping first keeps the rounded value within a byte; 0.5 gives 127.5, stored as 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

PixelBuffer::PixelBuffer(int width, int height) : width_(width), height_(height) {
    if (width < 0 || height < 0)
        throw std::invalid_argument("PixelBuffer: bad size " + std::to_string(width) + "x" + std::to_string(height));
    // Widened before multiplying, so large sizes do not overflow int.
    pixels_.resize(static_cast<std::size_t>(width) * height);
}

}  // namespace vel
