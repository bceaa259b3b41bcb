/*
 * Turns a string and a style into positioned lines and runs, without drawing pixels. LayOutText
 * checks the style, cleans the text and lays it out at one size, or at several in turn under best
 * fit. LayOutAtSize splits the text at '\n', lets ParagraphLayout wrap each paragraph and place
 * its runs, then derives the image size and the baselines from the metrics of the faces used. Byte
 * offsets refer to the cleaned text in TextLayout::text, not to the caller's string. Faces are
 * shared and carry their current size and script, so these are set again before a run is measured.
 */
#include "platform/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include <unicode/uchar.h>

#include "platform/core/Log.h"
#include "platform/text/Utf8.h"

namespace vel {

void ValidateTextStyle(const TextStyle& style) {
    constexpr int kMaxSize = 1024;
    auto fail = [](const std::string& what) { throw std::invalid_argument("text style: " + what); };
    auto checkSize = [&](const char* field, int value) {
        if (value < 1 || value > kMaxSize)
            fail(fmt::format("{} is {}, must be 1..{}", field, value, kMaxSize));
    };
    // Only the sizes in use are checked: under best fit pixelSize may hold anything, and without
    // it minSize and maxSize may.
    if (style.bestFit) {
        checkSize("minSize", style.minSize);
        checkSize("maxSize", style.maxSize);
        if (style.minSize > style.maxSize) fail(fmt::format("minSize {} is above maxSize {}", style.minSize, style.maxSize));
    } else {
        checkSize("pixelSize", style.pixelSize);
    }
    if (style.boxWidth < 0) fail(fmt::format("boxWidth is {}, must be 0 or more", style.boxWidth));
    if (style.boxHeight < 0) fail(fmt::format("boxHeight is {}, must be 0 or more", style.boxHeight));
    // Negating the accepted range also rejects NaN, which fails every comparison; the color check
    // below does the same.
    if (!(style.lineSpacing > 0 && style.lineSpacing <= 10))
        fail(fmt::format("lineSpacing is {}, must be above 0 and at most 10", style.lineSpacing));
    for (float c : {style.color.r, style.color.g, style.color.b, style.color.a})
        if (!(c >= 0 && c <= 1)) fail(fmt::format("color channel is {}, must be 0..1", c));
    LanguageTag(style.language);  // throws for a value outside the enumeration
}

namespace {

// U+200B, the zero width space, lacks Unicode's White_Space property, so it is tested separately.
// No-break spaces have the property and count as spaces here.
bool IsSpace(char32_t c) { return c == 0x200B || u_isUWhiteSpace(static_cast<UChar32>(c)); }

// True for characters that a line cut must not part from the one before them. The zero width
// joiner U+200D is a format character, which the mark categories do not cover.
bool AttachesToPrevious(char32_t c) {
    auto type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK ||
           c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// One '\n'-separated paragraph, laid out at one size.
class ParagraphLayout {
public:
    ParagraphLayout(FontLibrary& fonts, const std::string& text, std::size_t begin, std::size_t end, TextLanguage language,
                    int pixelSize, std::vector<char32_t>& missing)
        : text_(text), begin_(begin), end_(end), size_(pixelSize) {
        // SplitRuns sees only the paragraph's slice, so its offsets start at 0 and are shifted to
        // offsets in the whole text: in a paragraph starting at byte 6, a run 0..4 becomes 6..10.
        FaceRuns split = fonts.SplitRuns(std::string_view(text).substr(begin, end - begin), language);
        for (auto& run : split.runs) {
            run.begin += begin;
            run.end += begin;
            runs_.push_back(std::move(run));
        }
        missing.insert(missing.end(), split.missing.begin(), split.missing.end());
        for (auto cp : DecodeUtf8(std::string_view(text).substr(begin, end - begin)))
            codePoints_.push_back({cp.value, cp.begin + begin, cp.end + begin});
    }

    /// Byte ranges of the lines, trailing spaces dropped.
    std::vector<std::pair<std::size_t, std::size_t>> Lines(const std::vector<std::size_t>& breaks, int boxWidth, bool& forced) {
        std::vector<std::pair<std::size_t, std::size_t>> lines;
        // Without a width limit the paragraph is one line, even when it is empty, so a blank line
        // keeps its height.
        if (boxWidth <= 0) {
            lines.emplace_back(begin_, TrimEnd(begin_, end_));
            return lines;
        }
        std::vector<std::size_t> candidates;
        for (auto b : breaks) candidates.push_back(b + begin_);
        // The paragraph's end is a candidate too, so that the text after the last break is tested
        // for width.
        candidates.push_back(end_);
        std::size_t start = begin_;
        std::size_t lastFit = std::string::npos;
        for (std::size_t i = 0; i < candidates.size();) {
            std::size_t b = candidates[i];
            // Skips a break at the paragraph's start and, when ForceCut has returned b itself, the
            // candidate just used up; without this the loop would not end.
            if (b <= start) { ++i; continue; }
            // Measured without trailing spaces, so spaces at the end of a line may pass the box
            // edge without causing a wrap.
            if (Width(start, TrimEnd(start, b)) <= boxWidth) { lastFit = b; ++i; continue; }
            if (lastFit != std::string::npos) {
                lines.emplace_back(start, TrimEnd(start, lastFit));
                start = lastFit;
                lastFit = std::string::npos;
                continue;
            }
            // Not even the first piece fits, so it is cut. The candidate stays current, and the
            // rest of the piece is tried again from the cut.
            std::size_t cut = ForceCut(start, b, boxWidth);
            lines.emplace_back(start, TrimEnd(start, cut));
            forced = true;
            start = cut;
        }
        // Text that fitted up to the end has not been emitted yet. An empty paragraph also gets
        // its single empty line here.
        if (start < end_ || lines.empty()) lines.emplace_back(start, TrimEnd(start, end_));
        return lines;
    }

    /// The runs of [a, b), positioned from x = 0.
    std::vector<PlacedRun> Place(std::size_t a, std::size_t b, int& width) const {
        std::vector<PlacedRun> placed;
        width = 0;
        for (const auto& run : runs_) {
            std::size_t lo = std::max(a, run.begin), hi = std::min(b, run.end);
            if (lo >= hi) continue;
            PlacedRun p;
            static_cast<FaceRun&>(p) = run;
            p.begin = lo;
            p.end = hi;
            p.x = width;
            p.width = Measure(run, lo, hi);
            width += p.width;
            placed.push_back(std::move(p));
        }
        return placed;
    }

    std::u32string CodePoints(std::size_t a, std::size_t b) const {
        std::u32string out;
        for (const auto& cp : codePoints_)
            if (cp.begin >= a && cp.end <= b) out.push_back(cp.value);
        return out;
    }

private:
    // Sets size and script on each call, because the shared face may still hold those of another
    // run or of another best-fit attempt.
    int Measure(const FaceRun& run, std::size_t lo, std::size_t hi) const {
        run.face->SetPixelSize(size_);
        run.face->SetScript(run.script);
        return run.face->Measure(text_.substr(lo, hi - lo)).width;
    }

    // Clips and measures the same way as Place, so a line is placed with the width it was fitted
    // by.
    int Width(std::size_t a, std::size_t b) const {
        int width = 0;
        for (const auto& run : runs_) {
            std::size_t lo = std::max(a, run.begin), hi = std::min(b, run.end);
            if (lo < hi) width += Measure(run, lo, hi);
        }
        return width;
    }

    // Walks back from the paragraph's last code point, skips those that end after b, and moves b
    // in front of each space found. "ab" and two spaces, with a = 0 and b = 4, gives 2; a range of
    // spaces alone shrinks to a.
    std::size_t TrimEnd(std::size_t a, std::size_t b) const {
        for (auto it = codePoints_.rbegin(); it != codePoints_.rend(); ++it) {
            if (it->end > b) continue;
            if (it->begin < a || !IsSpace(it->value)) break;
            b = it->begin;
        }
        return b;
    }

    // A word wider than the box: cut it at the last character that fits, never before a
    // mark or a character that may not start a line; at least one character per line.
    std::size_t ForceCut(std::size_t start, std::size_t b, int boxWidth) const {
        std::size_t best = std::string::npos, first = std::string::npos;
        for (const auto& cp : codePoints_) {
            if (cp.begin <= start || cp.begin >= b) continue;
            if (AttachesToPrevious(cp.value) || TextBreaker::ForbiddenAtLineStart(cp.value)) continue;
            if (first == std::string::npos) first = cp.begin;
            if (Width(start, cp.begin) > boxWidth) break;
            best = cp.begin;
        }
        // With a box of 25 and characters 10 wide, 20 fits and 30 does not, so the cut falls after
        // two. If even the first allowed cut is too wide it is taken anyway, and with no allowed
        // cut the whole piece stays; either way the result lies past start, so Lines makes
        // progress.
        if (best != std::string::npos) return best;
        return first != std::string::npos ? first : b;
    }

    const std::string& text_;
    std::size_t begin_, end_;
    int size_;
    std::vector<FaceRun> runs_;
    std::vector<CodePoint> codePoints_;
};

std::string CleanText(std::string_view text) {
    std::size_t bad = FindInvalidUtf8(text);
    std::string clean;
    if (bad != std::string_view::npos) {
        Log::Warningf("text: ill-formed UTF-8 at byte {} of \"{}\", drawn as U+FFFD", bad, SanitizeUtf8(text));
        clean = SanitizeUtf8(text);
    } else {
        clean = std::string(text);
    }
    // "\r\n" becomes "\n", while a lone '\r' vanishes without breaking the line. The byte offset
    // logged above refers to the text before this step.
    clean.erase(std::remove(clean.begin(), clean.end(), '\r'), clean.end());
    return clean;
}

// Goes negative when the content is larger than the room: 120 in 100 gives -10 for middle and -20
// for end. The callers cast alignment enums to mode, so the enumerators must keep their start,
// middle, end order.
int AlignOffset(int room, int used, int mode /* 0 start, 1 middle, 2 end */) {
    if (mode == 1) return (room - used) / 2;
    if (mode == 2) return room - used;
    return 0;
}

TextLayout LayOutAtSize(FontLibrary& fonts, TextBreaker& breaker, const std::string& text, const TextStyle& style, int size) {
    TextLayout layout;
    layout.text = text;
    layout.pixelSize = size;
    // Empty text has no lines and a 0 by 0 image. The front() calls below rely on this return and
    // on Lines giving at least one line per paragraph.
    if (text.empty()) return layout;

    struct RawLine {
        const ParagraphLayout* paragraph;
        std::size_t begin, end;
    };
    // Held by pointer because each RawLine points at its paragraph, which must not move when the
    // vector grows.
    std::vector<std::unique_ptr<ParagraphLayout>> paragraphs;
    std::vector<RawLine> raw;
    const bool wrap = style.wrap && style.boxWidth > 0;
    // The <= gives text that ends in '\n' a last, empty paragraph: "a\n" yields 0..1 and 2..2.
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = std::min(text.find('\n', begin), text.size());
        paragraphs.push_back(std::make_unique<ParagraphLayout>(fonts, layout.text, begin, end, style.language, size, layout.missing));
        std::vector<std::size_t> breaks;
        if (wrap) breaks = breaker.LineBreaks(std::string_view(text).substr(begin, end - begin), style.language);
        for (auto [a, b] : paragraphs.back()->Lines(breaks, wrap ? style.boxWidth : 0, layout.forcedBreak))
            raw.push_back({paragraphs.back().get(), a, b});
        begin = end + 1;
    }

    std::set<FontFace*> faces;
    for (const auto& line : raw) {
        TextLine out;
        out.begin = line.begin;
        out.end = line.end;
        out.runs = line.paragraph->Place(line.begin, line.end, out.width);
        for (const auto& run : out.runs) faces.insert(run.face);
        layout.contentWidth = std::max(layout.contentWidth, out.width);
        layout.lines.push_back(std::move(out));
    }
    // Text made only of spaces or newlines places no runs, so the primary face supplies the line
    // height.
    if (faces.empty()) faces.insert(&fonts.PrimaryFace(style.language));

    int ascent = 0, descent = 0, lineSkip = 0;
    // Takes the largest metrics among the faces used, so lines in mixed scripts share one pitch.
    for (FontFace* face : faces) {
        face->SetPixelSize(size);
        ascent = std::max(ascent, face->Ascent());
        descent = std::max(descent, face->Descent());
        lineSkip = std::max(lineSkip, face->LineSkip());
    }
    // Stacked marks (Thai, Vietnamese capitals) may reach above the ascent: keep them in the image.
    int top = ascent;
    // Only the first line can push the top up, since marks on later lines reach into the space of
    // the line above. The faces already have the right size from the loop above.
    for (const auto& run : layout.lines.front().runs)
        top = std::max(top, run.face->MaxGlyphTop(raw.front().paragraph->CodePoints(run.begin, run.end)));
    const int pitch = std::max(1, static_cast<int>(std::lround(lineSkip * style.lineSpacing)));
    const int count = static_cast<int>(layout.lines.size());
    // The pitch applies only between baselines: top 30, descent 8 and three lines at pitch 40 give
    // 30 + 8 + 80 = 118.
    layout.contentHeight = top + descent + (count - 1) * pitch;

    layout.width = style.boxWidth > 0 ? style.boxWidth : layout.contentWidth;
    layout.height = style.boxHeight > 0 ? style.boxHeight : layout.contentHeight;
    // A cut word counts as not fitting even if its pieces lie inside the box, so best fit goes on
    // to smaller sizes.
    layout.fits = !layout.forcedBreak && (style.boxWidth == 0 || layout.contentWidth <= style.boxWidth) &&
                  (style.boxHeight == 0 || layout.contentHeight <= style.boxHeight);
    // If one side is 0 there is nothing to draw, so both become 0.
    if (layout.width == 0 || layout.height == 0) layout.width = layout.height = 0;

    const int y0 = AlignOffset(layout.height, layout.contentHeight, static_cast<int>(style.verticalAlign));
    for (int i = 0; i < count; ++i) {
        TextLine& line = layout.lines[i];
        line.x = AlignOffset(layout.width, line.width, static_cast<int>(style.align));
        line.baseline = y0 + top + i * pitch;
        // Place counted x from the line's own start; this moves the runs to image coordinates.
        for (auto& run : line.runs) run.x += line.x;
    }
    return layout;
}

void LogMissing(const TextLayout& layout, const TextStyle& style) {
    if (layout.missing.empty()) return;
    std::string list;
    for (char32_t c : layout.missing) list += fmt::format("{}U+{:04X}", list.empty() ? "" : " ", static_cast<std::uint32_t>(c));
    Log::Warningf("text: no installed face has {} (language {}, text \"{}\")", list, LanguageTag(style.language), layout.text);
}

}  // namespace

TextLayout LayOutText(FontLibrary& fonts, TextBreaker& breaker, std::string_view text, const TextStyle& style) {
    ValidateTextStyle(style);
    std::string clean = CleanText(text);
    TextLayout layout;
    if (!style.bestFit) {
        layout = LayOutAtSize(fonts, breaker, clean, style, style.pixelSize);
    } else {
        // Larger sizes take more room, so the largest size that fits is found by halving.
        int lo = style.minSize, hi = style.maxSize;
        bool found = false;
        // With 10..40, size 25 is tried first; if it fits the search goes on in 26..40 at 33, and
        // if that fails in 26..32 at 29. The last attempt that fitted is kept.
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            TextLayout attempt = LayOutAtSize(fonts, breaker, clean, style, mid);
            if (attempt.fits) {
                layout = std::move(attempt);
                found = true;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // When no size fits, the smallest is laid out all the same and returned with fits false.
        if (!found) layout = LayOutAtSize(fonts, breaker, clean, style, style.minSize);
    }
    // Logged once, for the layout that is returned, so discarded attempts do not repeat the
    // warning.
    LogMissing(layout, style);
    return layout;
}

}  // namespace vel
