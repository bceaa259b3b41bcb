#pragma once
// A handle to a texture owned by a RenderDevice. Copying it copies the handle, not the pixels;
// after RenderDevice::DestroyTexture the id is never reused, so a stale handle draws nothing.
#include <cstdint>

namespace vel {

struct Texture {
    std::uint32_t id = 0;  ///< 0: no texture
    int width = 0, height = 0;  ///< pixels

    explicit operator bool() const { return id != 0; }
    bool operator==(const Texture&) const = default;
};

}  // namespace vel
