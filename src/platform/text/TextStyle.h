#pragma once
// How a piece of text is to look: plain data, compared and hashed by the text cache.
#include "platform/core/Math.h"
#include "platform/text/TextLanguage.h"

namespace vel {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    TextLanguage language = TextLanguage::English;
    int pixelSize = 32;            ///< em size in pixels
    Color color = Color::white();  ///< straight alpha
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    /// The box the text is placed in, in pixels; 0 makes that side fit the text. Ink outside
    /// the box is cut off.
    int boxWidth = 0, boxHeight = 0;
    /// Breaks lines to fit boxWidth by the language's rules ('\n' always breaks).
    bool wrap = false;
    float lineSpacing = 1.0f;  ///< multiple of the font's line height
    /// Picks the largest size in [minSize, maxSize] whose text fits the box (pixelSize is ignored).
    bool bestFit = false;
    int minSize = 10, maxSize = 40;

    bool operator==(const TextStyle&) const = default;
};

/// Throws std::invalid_argument naming the first field out of range.
void ValidateTextStyle(const TextStyle& style);

}  // namespace vel
