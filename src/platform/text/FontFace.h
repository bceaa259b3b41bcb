#pragma once
// One open font face (a file and, for collections such as the CJK .ttc, a face index).
#include <string>
#include <string_view>

struct _TTF_Font;  // SDL_ttf's font, kept opaque so game code never sees SDL headers

namespace vel {

struct TextSize {
    int width = 0, height = 0;
};

/// Owns its SDL_ttf font. One face serves every pixel size: the size is switched in place,
/// which costs no memory (a CJK face is about 2.3 MiB). Not thread-safe: use from one thread.
class FontFace {
public:
    /// Throws std::runtime_error naming the file and index when SDL_ttf cannot open it.
    /// SDL_ttf must be initialised (FontLibrary does it).
    FontFace(std::string file, long index, int pixelSize = 32);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& File() const { return file_; }
    long Index() const { return index_; }
    /// "NotoSansCJK-Regular.ttc#2", for logs.
    std::string Name() const;
    std::string FamilyName() const;

    bool Provides(char32_t codePoint) const;

    /// Size of one em in pixels; a no-op when unchanged.
    void SetPixelSize(int pixelSize);
    int PixelSize() const { return pixelSize_; }
    /// ISO 15924 tag for HarfBuzz ("Thai" is required for Thai marks to sit right).
    void SetScript(std::string_view script);
    const std::string& Script() const { return script_; }

    /// Metrics at the current size, in pixels (descent is positive, below the baseline).
    int Ascent() const;
    int Descent() const;
    int LineSkip() const;
    /// Highest ink above the baseline among `codePoints`, at the current size.
    int MaxGlyphTop(std::u32string_view codePoints) const;

    /// Shaped size of a UTF-8 run at the current size and script.
    TextSize Measure(const std::string& utf8) const;

    _TTF_Font* Handle() const { return font_; }

private:
    std::string file_;
    long index_;
    int pixelSize_;
    std::string script_;
    _TTF_Font* font_ = nullptr;
};

}  // namespace vel
