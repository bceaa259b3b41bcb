/*
 * Lays out text with TextRenderer::Layout and checks the result by byte ranges, widths and flags,
 * not by pixels. A line's begin and end are byte offsets into the UTF-8 text, so the checks index
 * the string with them directly to see what stands on either side of a break. Wrapping is tried
 * for Thai, Japanese and Latin text, then forced cuts, newlines and the best-fit search. The last
 * two tests go through Render instead, to reach the refusal of bad styles and the warning about
 * malformed input.
 */
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/text/TextRenderer.h"
#include "platform/text/Utf8.h"
#include "platform/text/TextSamples.h"

using namespace vel;

namespace {

struct TextLayoutTest : ::testing::Test {
    // Declared before the renderer because the renderer is constructed from it. Members are built
    // in this order and destroyed in reverse, so the fonts outlive their user.
    FontLibrary fonts;
    TextRenderer renderer{fonts};
};

// Records the byte offset of each inner join. A Thai character takes three bytes, so "ฉัน" and
// "ชอบ" (three code points each) put the first joins at 9 and 18. The set is added to, not
// cleared.
std::string Join(const std::vector<std::string>& words, std::set<std::size_t>& boundaries) {
    std::string text;
    for (const auto& word : words) {
        // Taking the size before appending leaves out both offset 0 and the end of the text,
        // neither of which is a break between words.
        if (!text.empty()) boundaries.insert(text.size());
        text += word;
    }
    return text;
}

}  // namespace

TEST_F(TextLayoutTest, ThaiWrapsBetweenWordsOnly) {
    // No spaces: every break must come from the dictionary, at a join between these words.
    std::set<std::size_t> joins;
    std::string text = Join({"ฉัน", "ชอบ", "กิน", "ข้าว", "ผัด", "กับ", "ไข่", "ทุก", "วัน", "แม่", "ของ", "ฉัน",
                             "ทำ", "อาหาร", "อร่อย", "มาก", "เรา", "ไป", "โรงเรียน", "ด้วย", "กัน"},
                            joins);
    auto words = renderer.Breaker().WordBoundaries(text, TextLanguage::Thai);
    std::set<std::size_t> icuWords(words.begin(), words.end());
    // Different widths move the breaks to different words, so one lucky fit can't pass the test.
    for (int width : {90, 130, 170, 240}) {
        TextStyle style;
        style.language = TextLanguage::Thai;
        style.pixelSize = 24;
        style.boxWidth = width;
        style.wrap = true;
        TextLayout layout = renderer.Layout(text, style);
        // With a single line the loop below would check nothing and the test would pass emptily,
        // so this stops the test instead.
        ASSERT_GE(layout.lines.size(), 2u) << width;
        EXPECT_FALSE(layout.forcedBreak) << width;
        for (std::size_t i = 1; i < layout.lines.size(); ++i) {
            std::size_t start = layout.lines[i].begin;
            EXPECT_TRUE(joins.count(start)) << "width " << width << ": line " << i << " starts inside a word: "
                                            << text.substr(start);
            EXPECT_TRUE(icuWords.count(start)) << "width " << width << ": not a dictionary word boundary";
            // The ranges touch because this text has no spaces. In Latin text a dropped space
            // leaves a gap between one line's end and the next line's begin.
            EXPECT_EQ(layout.lines[i - 1].end, start) << "no text may be lost between lines";
        }
        for (const auto& line : layout.lines) EXPECT_LE(line.width, width);
    }
}

TEST_F(TextLayoutTest, JapaneseLinesNeverStartWithClosingMarks) {
    const std::string text = "今日はとてもいい天気です。公園に行って、友達と遊びました。"
                             "夕方には家に帰り、晩ご飯を食べました。「楽しかった」と母に言いました。";
    // Small kana and the long vowel mark count here as well as punctuation, since they too may not
    // open a line.
    const std::set<char32_t> closing = {U'。', U'、', U'」', U'）', U'ー', U'っ', U'ょ'};
    // The narrowest box is as wide as the pixel size, about one full-width character. Steps of 7
    // then shift which character meets the edge, so the marks fall at the break at many widths.
    for (int width = 20; width <= 400; width += 7) {
        TextStyle style;
        style.language = TextLanguage::Japanese;
        style.pixelSize = 20;
        style.boxWidth = width;
        style.wrap = true;
        TextLayout layout = renderer.Layout(text, style);
        for (std::size_t i = 1; i < layout.lines.size(); ++i) {
            // Decodes from the line's first byte to the end of the text and keeps the first code
            // point. The line must begin on a character boundary and before the end of the text,
            // or front() has nothing valid to return.
            char32_t first = DecodeUtf8(std::string_view(text).substr(layout.lines[i].begin)).front().value;
            EXPECT_FALSE(closing.count(first)) << "width " << width << ", line " << i << ": "
                                               << text.substr(layout.lines[i].begin, 12);
        }
        EXPECT_EQ(layout.lines.back().end, text.size());
    }
}

TEST_F(TextLayoutTest, LatinWrapsAtSpacesAndDropsTrailingSpaces) {
    TextStyle style;
    style.pixelSize = 20;
    style.boxWidth = 120;
    style.wrap = true;
    const std::string text = "one two three four five six seven";
    TextLayout layout = renderer.Layout(text, style);
    ASSERT_GE(layout.lines.size(), 3u);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const auto& line = layout.lines[i];
        // The end is exclusive, so end - 1 is the last byte kept. If the first line were "one
        // two", it would be 0 to 7, the space at 7 would belong to no line and the next would
        // begin at 8.
        EXPECT_NE(text[line.end - 1], ' ') << i;
        if (i > 0) {
            EXPECT_EQ(text[line.begin - 1], ' ') << "line " << i << " starts inside a word";
        }
        EXPECT_LE(line.width, 120);
    }
}

TEST_F(TextLayoutTest, WordWiderThanTheBoxIsCutAndReported) {
    TextStyle style;
    style.pixelSize = 20;
    // Twenty letters at size 20 can't fit in 60 pixels, and with no space to break at, the word
    // has to be cut.
    style.boxWidth = 60;
    style.wrap = true;
    TextLayout layout = renderer.Layout("Supercalifragilistic", style);
    EXPECT_TRUE(layout.forcedBreak);
    // Each piece is within the width, yet a cut word still makes the layout count as not fitting.
    EXPECT_FALSE(layout.fits);
    EXPECT_GE(layout.lines.size(), 3u);
    for (const auto& line : layout.lines) {
        EXPECT_LE(line.width, 60);
        // Each line must take at least one byte, or cutting would make no progress through the
        // word.
        EXPECT_GT(line.end, line.begin);
    }
}

TEST_F(TextLayoutTest, NewlinesBreakAndLineSpacingScalesThePitch) {
    TextStyle style;
    style.pixelSize = 20;
    // Neither wrapping nor a box is set, so the three newlines alone make the four lines.
    TextLayout single = renderer.Layout("first\nsecond\n\nfourth", style);
    ASSERT_EQ(single.lines.size(), 4u);
    EXPECT_EQ(single.lines[2].begin, single.lines[2].end) << "an empty line keeps its place";
    style.lineSpacing = 2.0f;
    TextLayout doubled = renderer.Layout("first\nsecond\n\nfourth", style);
    int pitch1 = single.lines[1].baseline - single.lines[0].baseline;
    int pitch2 = doubled.lines[1].baseline - doubled.lines[0].baseline;
    EXPECT_GT(pitch1, 20);
    // Baselines are whole pixels, so doubling may be off by one from rounding.
    EXPECT_NEAR(pitch2, 2 * pitch1, 1);
    // Four lines have three gaps, and the spacing acts on the gaps alone. With pitches of 24 and
    // 48, for example, the content would grow by 3 * 24 = 72.
    EXPECT_EQ(doubled.contentHeight - single.contentHeight, 3 * (pitch2 - pitch1));
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    struct Case {
        std::string text;
        TextLanguage language;
        bool expectMax;
    };
    const std::vector<Case> cases = {
        {"Hi", TextLanguage::English, true},
        {"A much longer sentence that has to shrink to fit in this box", TextLanguage::English, false},
        {"สวัสดีครับ วันนี้อากาศดีมาก เราไปเที่ยวทะเลกัน", TextLanguage::Thai, false},
        {"今日はいい天気ですね。公園に行きましょう！", TextLanguage::Japanese, false},
    };
    for (const auto& c : cases) {
        TextStyle style;
        style.language = c.language;
        style.boxWidth = 200;
        style.boxHeight = 100;
        style.wrap = true;
        style.bestFit = true;
        style.minSize = 8;
        style.maxSize = 60;
        TextLayout layout = renderer.Layout(c.text, style);
        EXPECT_TRUE(layout.fits) << c.text;
        EXPECT_LE(layout.contentHeight, 100) << c.text;
        if (c.expectMax) {
            EXPECT_EQ(layout.pixelSize, 60) << c.text;
        } else {
            // Stops here if the size is already 60, because the step below would then try a size
            // beyond maxSize and prove nothing about the search.
            ASSERT_LT(layout.pixelSize, 60) << c.text;
            TextStyle bigger = style;
            // Turning the search off makes the layout use pixelSize as given. If the search chose
            // 22, say, the same text at 23 must overflow, which proves 22 was the largest.
            bigger.bestFit = false;
            bigger.pixelSize = layout.pixelSize + 1;
            EXPECT_FALSE(renderer.Layout(c.text, bigger).fits) << c.text << ": one size up should not fit";
        }
    }
}

TEST_F(TextLayoutTest, BadStylesAreRefusedByField) {
    struct Case {
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*change)(TextStyle&);
        std::string field;
    };
    const std::vector<Case> cases = {
        {[](TextStyle& s) { s.pixelSize = 0; }, "pixelSize"},
        {[](TextStyle& s) { s.boxWidth = -1; }, "boxWidth"},
        {[](TextStyle& s) { s.boxHeight = -5; }, "boxHeight"},
        {[](TextStyle& s) { s.lineSpacing = 0; }, "lineSpacing"},
        {[](TextStyle& s) { s.color.a = 2; }, "color"},
        {[](TextStyle& s) { s.bestFit = true; s.minSize = 30; s.maxSize = 20; }, "minSize"},
        {[](TextStyle& s) { s.bestFit = true; s.minSize = 0; }, "minSize"},
    };
    for (const auto& c : cases) {
        TextStyle style;
        // Starts from a default style each time, so the exception can be blamed on the fields this
        // case changed.
        c.change(style);
        try {
            renderer.Render("text", style);
            // Reached only if Render returned normally. An exception of another type isn't caught
            // below and fails the test too.
            ADD_FAILURE() << c.field << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST_F(TextLayoutTest, IllFormedUtf8IsLoggedWithItsOffsetAndStillDrawn) {
    // Must exist before Render runs, or the warning would be logged before anything listens.
    ScopedLogCapture capture;
    TextStyle style;
    // 0xC3 opens a two-byte sequence, but "(" is no continuation byte, so the error is at offset
    // 2, after "a" and "b". The "(" also ends the hex escape, which would swallow a following "c".
    auto image = renderer.Render("ab\xC3(cd", style);
    EXPECT_TRUE(capture.Contains("ill-formed UTF-8 at byte 2")) << "the warning names where";
    EXPECT_GT(test::FindInk(*image).count, 0);
}
