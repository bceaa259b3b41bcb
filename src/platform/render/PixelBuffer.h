#pragma once
// An RGBA8 image in memory, rows top to bottom, straight (not premultiplied) alpha.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace vel {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
    static Rgba8 From(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class PixelBuffer {
public:
    PixelBuffer() = default;
    /// A transparent black image; width and height must be zero or more.
    PixelBuffer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    /// x, y must be inside the image.
    Rgba8 at(int x, int y) const { return pixels_[Index(x, y)]; }
    void set(int x, int y, Rgba8 p) { pixels_[Index(x, y)] = p; }
    /// Bytes r, g, b, a per pixel, row after row, no padding.
    const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }
    std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }
    int pitch() const { return width_ * 4; }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_ = 0, height_ = 0;
    std::vector<Rgba8> pixels_;
};

static_assert(sizeof(Rgba8) == 4);

}  // namespace vel
