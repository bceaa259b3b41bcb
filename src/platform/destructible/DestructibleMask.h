#pragma once
// An alpha mask over a sprite's pixels that stamps erase, for the rub-away pictures.
// Pixel coordinates run from the top-left corner of the image, x right and y down, one unit a
// pixel. A pixel is solid while its alpha (sprite alpha × mask) is at least SolidAlpha.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/destructible/StampShape.h"

namespace vel {

/// Where a sprite lies in the world: the centre and size of its rectangle in world units and
/// its rotation in degrees counter-clockwise (y up).
struct SpritePlacement {
    Vector2 centre;
    Vector2 size{1, 1};
    float rotation = 0;
};

class DestructibleMask {
public:
    static constexpr std::uint8_t SolidAlpha = 128;

    /// `rgba` is width × height RGBA8 pixels, top row first; throws std::invalid_argument otherwise.
    DestructibleMask(int width, int height, std::vector<std::uint8_t> rgba);

    int Width() const { return width_; }
    int Height() const { return height_; }

    /// Erases `shape` stretched over a size × size rectangle centred at `centre` (pixel
    /// coordinates), turned `angleDeg` counter-clockwise as seen. Each pixel keeps
    /// 1 − hardness × shape alpha of its mask: hardness 1 erases fully where the shape is
    /// opaque, lower values fade.
    void Stamp(const StampShape& shape, Vector2 centre, Vector2 size, float angleDeg, float hardness);
    /// Same with centre and size as fractions of the image (0..1, v down).
    void StampNormalized(const StampShape& shape, Vector2 centre, Vector2 size, float angleDeg, float hardness);
    /// Same with the stamp given in world units, onto a sprite placed at `sprite`.
    void StampWorld(const StampShape& shape, const SpritePlacement& sprite, Vector2 centre, Vector2 size,
                    float angleDeg, float hardness);

    /// Solid pixels now ÷ solid pixels before any erasing; 0 for a picture that never had any.
    float RemainingAlphaRatio() const;
    int SolidPixels() const { return solidNow_; }
    int SolidPixelsAtStart() const { return solidAtStart_; }

    /// The sprite alpha after erasing at one pixel.
    std::uint8_t Alpha(int x, int y) const;
    /// The sprite's pixels with erased alpha, ready for upload (colour kept, alpha scaled).
    std::vector<std::uint8_t> MaskedPixels() const;
    /// Changes whenever a stamp erases something, so a renderer re-uploads only then.
    std::uint64_t Version() const { return version_; }
    /// Back to the untouched picture.
    void Reset();

private:
    struct Frame;
    void StampFrame(const StampShape& shape, const Frame& frame, float hardness);
    std::uint8_t Effective(std::size_t index) const;

    int width_, height_;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::uint8_t> mask_;  ///< width × height, 255 = untouched
    int solidAtStart_ = 0;
    int solidNow_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace vel
