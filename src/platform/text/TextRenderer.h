#pragma once
// Text in, pixels out: lays out and rasterises UTF-8 text in any of the twelve languages.
#include <memory>
#include <string_view>

#include "platform/text/FontLibrary.h"
#include "platform/text/TextBreaker.h"
#include "platform/text/TextCache.h"
#include "platform/text/TextImage.h"
#include "platform/text/TextLayout.h"
#include "platform/text/TextStyle.h"

namespace vel {

/// Uses the faces of a FontLibrary that must outlive it. Not thread-safe: the render thread's.
class TextRenderer {
public:
    explicit TextRenderer(FontLibrary& fonts, TextCache cache = TextCache());

    /// The image for this text and style, cropped to its ink (so a frame blends only that), from
    /// the cache when it was drawn before: the same shared image, not a copy. Throws
    /// std::invalid_argument on a bad style.
    std::shared_ptr<const TextImage> Render(std::string_view text, const TextStyle& style);

    TextLayout Layout(std::string_view text, const TextStyle& style);
    /// Draws a layout made by this renderer's library, bypassing the cache: the whole box.
    TextImage Rasterize(const TextLayout& layout, const TextStyle& style);
    TextImage Rasterize(std::string_view text, const TextStyle& style) { return Rasterize(Layout(text, style), style); }

    TextCache& Cache() { return cache_; }
    FontLibrary& Fonts() { return fonts_; }
    TextBreaker& Breaker() { return breaker_; }

    /// The part of `image` that has ink, placed where it was; empty when none has.
    static TextImage CropToInk(const TextImage& image);

private:
    FontLibrary& fonts_;
    TextBreaker breaker_;
    TextCache cache_;
};

}  // namespace vel
