#pragma once
// Rendered text as plain pixels, for the caller to upload as a texture.
#include <cstdint>
#include <vector>

namespace vel {

/// RGBA8, straight (not premultiplied) alpha, rows top to bottom, no padding: the byte order
/// of SDL_PIXELFORMAT_RGBA32. Empty (0×0, no pixels) when there is nothing to draw. The pixels
/// may be only the inked part of the laid-out box: they sit at (left, top) in it.
struct TextImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    int left = 0, top = 0;            ///< where the pixels sit in the laid-out box
    int boxWidth = 0, boxHeight = 0;  ///< the laid-out box, in pixels

    bool Empty() const { return width == 0 || height == 0; }
    std::uint8_t Alpha(int x, int y) const { return pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
    std::size_t Bytes() const { return pixels.size(); }
};

}  // namespace vel
