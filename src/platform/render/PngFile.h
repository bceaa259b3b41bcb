#pragma once
// PNG files to and from PixelBuffer, through SDL_image (no SDL_Init needed).
#include <optional>
#include <string>

#include "platform/render/PixelBuffer.h"

namespace vel {

/// The image, or nothing with the reason in `error` (which names the path).
std::optional<PixelBuffer> LoadPngFile(const std::string& path, std::string& error);
bool SavePngFile(const std::string& path, const PixelBuffer& pixels, std::string& error);

}  // namespace vel
