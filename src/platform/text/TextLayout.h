#pragma once
// Where each line and run of a text goes, before any pixel is drawn.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/FontLibrary.h"
#include "platform/text/TextBreaker.h"
#include "platform/text/TextStyle.h"

namespace vel {

struct PlacedRun : FaceRun {
    int x = 0;      ///< left edge, in image pixels
    int width = 0;  ///< shaped advance width
};

struct TextLine {
    std::size_t begin = 0, end = 0;  ///< byte range in TextLayout::text, trailing spaces dropped
    int x = 0, width = 0;
    int baseline = 0;  ///< in image pixels
    std::vector<PlacedRun> runs;
};

struct TextLayout {
    std::string text;  ///< the text laid out: ill-formed UTF-8 replaced, '\r' dropped
    int pixelSize = 0;  ///< the size used (the chosen one under best fit)
    int width = 0, height = 0;  ///< the image: the box, or the text's extent where the box is 0
    int contentWidth = 0, contentHeight = 0;
    std::vector<TextLine> lines;
    std::vector<char32_t> missing;  ///< characters no face has
    bool forcedBreak = false;  ///< a word wider than the box had to be cut
    bool fits = true;          ///< the content fits the box (always true for a 0 box)
};

/// Lays out UTF-8 text. Ill-formed UTF-8 is replaced with U+FFFD and logged with its byte offset;
/// characters no installed face has are logged. Throws std::invalid_argument on a bad style.
TextLayout LayOutText(FontLibrary& fonts, TextBreaker& breaker, std::string_view text, const TextStyle& style);

}  // namespace vel
