/*
 * Extracts the alpha channel of an RGBA image and samples it by fractional coordinates, without
 * blending between pixels.
 */
#include "platform/destructible/StampShape.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vel {

StampShape StampShape::FromRgba(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Negative sizes become 0 before the cast, which would otherwise wrap them to huge counts.
    auto count = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    if (width <= 0 || height <= 0 || rgba.size() != count * 4)
        throw std::invalid_argument("StampShape: " + std::to_string(rgba.size()) + " bytes are not " +
                                    std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels");
    StampShape shape{width, height, std::vector<std::uint8_t>(count)};
    for (std::size_t i = 0; i < count; ++i) shape.alpha[i] = rgba[i * 4 + 3];
    return shape;
}

std::uint8_t StampShape::Sample(float u, float v) const {
    // With width 4, u = 0.5 picks column 2; u = 1 gives 4, which the clamp brings back to 3.
    int x = std::clamp(static_cast<int>(u * static_cast<float>(width)), 0, width - 1);
    int y = std::clamp(static_cast<int>(v * static_cast<float>(height)), 0, height - 1);
    return alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

}  // namespace vel
