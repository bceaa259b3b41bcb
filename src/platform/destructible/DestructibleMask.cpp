#include "platform/destructible/DestructibleMask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vel {

// In double: a float π puts a quarter turn's cosine 4e-8 off zero, enough to move an edge row.
constexpr double DegToRad = 3.14159265358979323846 / 180.0;

/// Maps a pixel centre into a y-up space where the stamp is a rotated rectangle.
struct DestructibleMask::Frame {
    // pixel (px, py) → space: (a·px + b·py + tx, c·px + d·py + ty)
    double a, b, c, d, tx, ty;
    double cx, cy, sx, sy, cs, sn;  ///< the stamp in that space

    /// Stamp coordinates of a space point, u right and v down over [0, 1).
    void UV(double x, double y, double& u, double& v) const {
        double dx = x - cx, dy = y - cy;
        double lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
        u = lx / sx + 0.5;
        v = 0.5 - ly / sy;
    }
    static Frame Make(double a, double b, double c, double d, double tx, double ty, Vector2 centre, Vector2 size,
                      float angleDeg) {
        double r = static_cast<double>(angleDeg) * DegToRad;
        return {a, b, c, d, tx, ty, centre.x, centre.y, size.x, size.y, std::cos(r), std::sin(r)};
    }
    /// Pixel position of a stamp corner, for the bounds only.
    std::array<double, 2> CornerPixel(double u, double v) const {
        double lx = (u - 0.5) * sx, ly = (0.5 - v) * sy;
        double x = cx + lx * cs - ly * sn - tx, y = cy + lx * sn + ly * cs - ty;
        double det = a * d - b * c;
        return {(d * x - b * y) / det, (-c * x + a * y) / det};
    }
};


DestructibleMask::DestructibleMask(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
    if (width <= 0 || height <= 0 ||
        rgba_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::invalid_argument("DestructibleMask: " + std::to_string(rgba_.size()) + " bytes are not " +
                                    std::to_string(width) + "x" + std::to_string(height) + " RGBA pixels");
    mask_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
    for (std::size_t i = 0; i < mask_.size(); ++i) solidAtStart_ += rgba_[i * 4 + 3] >= SolidAlpha ? 1 : 0;
    solidNow_ = solidAtStart_;
}

std::uint8_t DestructibleMask::Effective(std::size_t index) const {
    return static_cast<std::uint8_t>((rgba_[index * 4 + 3] * mask_[index] + 127) / 255);
}

void DestructibleMask::Stamp(const StampShape& shape, Vector2 centre, Vector2 size, float angleDeg, float hardness) {
    // Pixel space flipped to y up, so the angle turns the way it looks on screen.
    StampFrame(shape, Frame::Make(1, 0, 0, -1, 0, 0, {centre.x, -centre.y}, size, angleDeg), hardness);
}

void DestructibleMask::StampNormalized(const StampShape& shape, Vector2 centre, Vector2 size, float angleDeg,
                                       float hardness) {
    auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    Stamp(shape, {centre.x * w, centre.y * h}, {size.x * w, size.y * h}, angleDeg, hardness);
}

void DestructibleMask::StampWorld(const StampShape& shape, const SpritePlacement& sprite, Vector2 centre, Vector2 size,
                                  float angleDeg, float hardness) {
    // pixel → sprite local (centred, y up) → world
    double kx = static_cast<double>(sprite.size.x) / width_, ky = static_cast<double>(sprite.size.y) / height_;
    double r = static_cast<double>(sprite.rotation) * DegToRad, cs = std::cos(r), sn = std::sin(r);
    double lx0 = -sprite.size.x * 0.5, ly0 = sprite.size.y * 0.5;  // local position of pixel (0, 0)'s corner
    double a = cs * kx, b = sn * ky, c = sn * kx, d = -cs * ky;
    double tx = sprite.centre.x + cs * lx0 - sn * ly0, ty = sprite.centre.y + sn * lx0 + cs * ly0;
    StampFrame(shape, Frame::Make(a, b, c, d, tx, ty, centre, size, angleDeg), hardness);
}

void DestructibleMask::StampFrame(const StampShape& shape, const Frame& frame, float hardness) {
    if (!shape.Valid()) throw std::invalid_argument("DestructibleMask: the stamp shape has no pixels");
    hardness = Mathf::Clamp01(hardness);
    if (hardness <= 0 || frame.sx <= 0 || frame.sy <= 0 || std::fabs(frame.a * frame.d - frame.b * frame.c) < 1e-12)
        return;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (auto [u, v] : {std::array<double, 2>{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        auto p = frame.CornerPixel(u, v);
        minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
        minY = std::min(minY, p[1]), maxY = std::max(maxY, p[1]);
    }
    int x0 = std::max(0, static_cast<int>(std::floor(minX)) - 1), x1 = std::min(width_ - 1, static_cast<int>(std::ceil(maxX)) + 1);
    int y0 = std::max(0, static_cast<int>(std::floor(minY)) - 1), y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)) + 1);
    bool changed = false;
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            double cx = px + 0.5, cy = py + 0.5, u, v;
            frame.UV(frame.a * cx + frame.b * cy + frame.tx, frame.c * cx + frame.d * cy + frame.ty, u, v);
            // Half-open [0, 1) with a little slack, so rounding in a turned stamp cannot move an
            // edge row that lies exactly on pixel centres.
            constexpr double slack = 1e-9;
            if (u < -slack || u >= 1 - slack || v < -slack || v >= 1 - slack) continue;
            u = std::clamp(u, 0.0, 1.0), v = std::clamp(v, 0.0, 1.0);
            float erase = hardness * static_cast<float>(shape.Sample(static_cast<float>(u), static_cast<float>(v))) / 255.0f;
            std::size_t i = static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(px);
            auto kept = static_cast<std::uint8_t>(std::lround(mask_[i] * (1.0f - erase)));
            if (kept == mask_[i]) continue;
            bool wasSolid = Effective(i) >= SolidAlpha;
            mask_[i] = kept;
            if (wasSolid && Effective(i) < SolidAlpha) --solidNow_;
            changed = true;
        }
    }
    if (changed) ++version_;
}

float DestructibleMask::RemainingAlphaRatio() const {
    if (solidAtStart_ == 0) return 0;
    return static_cast<float>(solidNow_) / static_cast<float>(solidAtStart_);
}

std::uint8_t DestructibleMask::Alpha(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return Effective(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x));
}

std::vector<std::uint8_t> DestructibleMask::MaskedPixels() const {
    std::vector<std::uint8_t> out(rgba_);
    for (std::size_t i = 0; i < mask_.size(); ++i) {
        out[i * 4 + 3] = Effective(i);
        // Fully erased pixels go to transparent black, so filtering never bleeds old colour.
        if (out[i * 4 + 3] == 0) out[i * 4] = out[i * 4 + 1] = out[i * 4 + 2] = 0;
    }
    return out;
}

void DestructibleMask::Reset() {
    std::fill(mask_.begin(), mask_.end(), 255);
    solidNow_ = solidAtStart_;
    ++version_;
}

}  // namespace vel
