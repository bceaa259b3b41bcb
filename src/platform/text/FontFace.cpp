/*
 * Wraps one SDL_ttf font and turns a failure to open, configure or measure it into an exception
 * that names the face. Size and script are state of that one font: callers set them first, and the
 * metrics and Measure answer for the last values set.
 */
#include "platform/text/FontFace.h"

#include <algorithm>
#include <stdexcept>

#include <SDL_ttf.h>

namespace vel {

FontFace::FontFace(std::string file, long index, int pixelSize)
    : file_(std::move(file)), index_(index), pixelSize_(pixelSize) {
    font_ = TTF_OpenFontIndex(file_.c_str(), pixelSize_, index_);
    if (!font_) throw std::runtime_error("font: cannot open " + Name() + " (" + file_ + "): " + TTF_GetError());
}

FontFace::~FontFace() { TTF_CloseFont(font_); }

std::string FontFace::Name() const {
    auto slash = file_.find_last_of('/');
    return (slash == std::string::npos ? file_ : file_.substr(slash + 1)) + "#" + std::to_string(index_);
}

std::string FontFace::FamilyName() const {
    const char* name = TTF_FontFaceFamilyName(font_);
    // A std::string must not be built from a null pointer, so a face without a family name gives
    // an empty one.
    return name ? name : "";
}

bool FontFace::Provides(char32_t codePoint) const { return TTF_GlyphIsProvided32(font_, codePoint) != 0; }

void FontFace::SetPixelSize(int pixelSize) {
    if (pixelSize == pixelSize_) return;
    if (TTF_SetFontSize(font_, pixelSize) != 0)
        throw std::runtime_error("font: cannot set " + Name() + " to " + std::to_string(pixelSize) + " px: " + TTF_GetError());
    // Recorded only once SDL_ttf has accepted the size, so a failed change is tried again on the
    // next call.
    pixelSize_ = pixelSize;
}

void FontFace::SetScript(std::string_view script) {
    if (script == script_) return;
    script_ = std::string(script);
    if (TTF_SetFontScriptName(font_, script_.c_str()) != 0)
        throw std::runtime_error("font: " + Name() + " refuses script \"" + script_ + "\": " + TTF_GetError());
}

int FontFace::Ascent() const { return TTF_FontAscent(font_); }
// SDL_ttf counts below the baseline as negative: -7 becomes 7.
int FontFace::Descent() const { return -TTF_FontDescent(font_); }
int FontFace::LineSkip() const { return TTF_FontLineSkip(font_); }

// Starts at 0, so empty input gives 0, and characters without metrics are skipped. Tops of 14, -2
// and 18 give 18.
int FontFace::MaxGlyphTop(std::u32string_view codePoints) const {
    int top = 0;
    for (char32_t c : codePoints) {
        int minx, maxx, miny, maxy, advance;
        if (TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &advance) == 0) top = std::max(top, maxy);
    }
    return top;
}

TextSize FontFace::Measure(const std::string& utf8) const {
    TextSize size;
    if (utf8.empty()) return size;
    if (TTF_SizeUTF8(font_, utf8.c_str(), &size.width, &size.height) != 0)
        throw std::runtime_error("font: cannot measure text with " + Name() + ": " + TTF_GetError());
    return size;
}

}  // namespace vel
