#pragma once
// The shape a stamp erases: an alpha buffer (0 keeps, 255 erases fully), stretched over the
// stamp's size. Usually the alpha channel of the level's stamp texture.
#include <cstdint>
#include <vector>

namespace vel {

struct StampShape {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;  ///< width × height, top row first

    /// A solid square: erases the whole stamp rectangle.
    static StampShape Solid() { return {1, 1, {255}}; }
    /// Takes the alpha channel of RGBA8 pixels (top row first).
    static StampShape FromRgba(int width, int height, const std::vector<std::uint8_t>& rgba);
    bool Valid() const {
        return width > 0 && height > 0 && alpha.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    /// Nearest sample at u, v in [0, 1) (v down).
    std::uint8_t Sample(float u, float v) const;
};

}  // namespace vel
