/*
 * Turns laid-out text into pixels and caches the result. Render asks the cache first; on a miss it
 * lays the text out, rasterises the whole box, crops it to the ink and stores the image. Rasterize
 * draws each run in white through SDL_ttf, merges the runs' alpha into one coverage byte per
 * pixel, and applies the style's color only at the end, so overlapping runs of translucent text do
 * not darken each other.
 */
#include "platform/text/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <SDL.h>
#include <SDL_ttf.h>

namespace vel {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Renders one run in white: its alpha is the coverage. Null for a run that draws nothing.
Surface RenderRun(const PlacedRun& run, const std::string& text, int pixelSize) {
    std::string piece = text.substr(run.begin, run.end - run.begin);
    if (piece.empty()) return nullptr;
    // The shared face must have the size and script that the layout measured with, or the glyphs
    // would not match the run's width.
    run.face->SetPixelSize(pixelSize);
    run.face->SetScript(run.script);
    Surface surface(TTF_RenderUTF8_Blended(run.face->Handle(), piece.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) throw std::runtime_error("text: SDL_ttf cannot render \"" + piece + "\" with " + run.face->Name() + ": " + TTF_GetError());
    // Composite reads each pixel as 32 bits with alpha in the top byte, so other formats are
    // converted first.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!surface) throw std::runtime_error(std::string("text: cannot convert a run's pixels: ") + SDL_GetError());
    }
    return surface;
}

// Adds a run's coverage where it lands; runs may overlap by a bearing, so coverage combines.
void Composite(std::vector<std::uint8_t>& coverage, int width, int height, const SDL_Surface& run, int left, int top) {
    // Both loops start and stop at the image's edges, so a run may lie partly outside: left = -3
    // starts at its column 3.
    for (int y = std::max(0, -top); y < run.h && top + y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(run.pixels) + y * run.pitch);
        for (int x = std::max(0, -left); x < run.w && left + x < width; ++x) {
            unsigned a = row[x] >> 24;
            if (a == 0) continue;
            auto& dst = coverage[static_cast<std::size_t>(top + y) * width + left + x];
            // Fills a share of what is still uncovered, rounded: 128 onto 128 adds 64 and gives
            // 192. The sum cannot pass 255, since a = 255 adds exactly 255 - dst.
            dst = static_cast<std::uint8_t>(dst + (a * (255u - dst) + 127u) / 255u);
        }
    }
}

}  // namespace

TextRenderer::TextRenderer(FontLibrary& fonts, TextCache cache) : fonts_(fonts), cache_(std::move(cache)) {}

TextLayout TextRenderer::Layout(std::string_view text, const TextStyle& style) {
    return LayOutText(fonts_, breaker_, text, style);
}

TextImage TextRenderer::Rasterize(const TextLayout& layout, const TextStyle& style) {
    TextImage image;
    if (layout.width <= 0 || layout.height <= 0) return image;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(layout.width) * layout.height, 0);
    for (const auto& line : layout.lines) {
        for (const auto& run : line.runs) {
            Surface surface = RenderRun(run, layout.text, layout.pixelSize);
            // The surface's first row lies one ascent above the baseline: baseline 40 and ascent
            // 30 put it at row 10. Ascent is read after RenderRun has set the face's size.
            if (surface) Composite(coverage, layout.width, layout.height, *surface, run.x, line.baseline - run.face->Ascent());
        }
    }
    image.width = image.boxWidth = layout.width;
    image.height = image.boxHeight = layout.height;
    image.pixels.resize(coverage.size() * 4);
    const std::uint8_t r = Channel(style.color.r), g = Channel(style.color.g), b = Channel(style.color.b);
    const unsigned a = Channel(style.color.a);
    // Straight alpha: each pixel gets the same color, covered or not, and only the alpha varies.
    // Coverage 128 at color alpha 128 gives 64.
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        std::uint8_t* p = &image.pixels[i * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = static_cast<std::uint8_t>((coverage[i] * a + 127u) / 255u);
    }
    return image;
}

TextImage TextRenderer::CropToInk(const TextImage& image) {
    // The bounds start inside out, so x1 stays -1 when no pixel has ink.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.Alpha(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    TextImage ink;
    ink.boxWidth = image.boxWidth;
    ink.boxHeight = image.boxHeight;
    if (x1 < 0) return ink;
    // Both bounds are inclusive: ink in columns 3 to 7 is 5 wide.
    ink.width = x1 - x0 + 1;
    ink.height = y1 - y0 + 1;
    // Adds the source's own offset, so cropping an image that is already cropped keeps its place
    // in the box.
    ink.left = image.left + x0;
    ink.top = image.top + y0;
    ink.pixels.resize(static_cast<std::size_t>(ink.width) * ink.height * 4);
    const std::size_t row = static_cast<std::size_t>(ink.width) * 4;
    for (int y = 0; y < ink.height; ++y)
        std::copy_n(&image.pixels[(static_cast<std::size_t>(y0 + y) * image.width + x0) * 4], row, &ink.pixels[y * row]);
    return ink;
}

std::shared_ptr<const TextImage> TextRenderer::Render(std::string_view text, const TextStyle& style) {
    if (auto cached = cache_.Find(text, style)) return cached;
    // A bad style throws here, before Store, so a failed render leaves no cache entry.
    auto image = std::make_shared<const TextImage>(CropToInk(Rasterize(text, style)));
    cache_.Store(text, style, image);
    return image;
}

}  // namespace vel
