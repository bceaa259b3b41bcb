/*
 * Checks what TextRenderer draws and what its cache keeps. Layout feeds Rasterize, which gives an
 * image of the whole box, while Render gives a shared image cropped to its ink and kept in a
 * TextCache keyed by text and style. Pixel checks go through FindInk and Alpha, and cache checks
 * compare image addresses to tell a reused image from a new one. The cache tests depend on frames:
 * images used since the last NextFrame stay even over the budget, so each test places its
 * NextFrame calls with care.
 */
#include <gtest/gtest.h>

#include "platform/app/Settings.h"
#include "platform/core/Engine.h"
#include "platform/scene/RenderSystem.h"
#include "platform/text/TextRenderer.h"
#include "platform/text/Utf8.h"
#include "platform/text/TextSamples.h"

using namespace vel;

namespace {

struct TextRendererTest : ::testing::Test {
    FontLibrary fonts;
    // Each test gets a new renderer and so an empty cache, which the exact hit count further down
    // relies on.
    TextRenderer renderer{fonts};
};

}  // namespace

TEST_F(TextRendererTest, EveryLanguageDrawsItsSampleWithInkAndNoMissingGlyph) {
    for (const auto& sample : test::SampleSentences()) {
        const std::string tag(LanguageTag(sample.language));
        TextStyle style;
        style.language = sample.language;
        style.pixelSize = 28;
        // Chosen to give whole bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, the values
        // expected in the first pixel below.
        style.color = {0.2f, 0.4f, 0.6f, 1.0f};
        TextLayout layout = renderer.Layout(sample.text, style);
        EXPECT_TRUE(layout.missing.empty()) << tag;
        // A run's offsets count bytes in layout.text, so the slice is taken from there and not
        // from the sample. Each code point is checked against the face of its own run, as one line
        // may mix a main face with a fallback.
        for (const auto& line : layout.lines)
            for (const auto& run : line.runs)
                for (const auto& cp : DecodeUtf8(std::string_view(layout.text).substr(run.begin, run.end - run.begin)))
                    EXPECT_TRUE(run.face->Provides(cp.value)) << tag << ": U+" << std::hex << static_cast<unsigned>(cp.value);

        // Draws the layout just checked instead of laying the text out again, so the pixels belong
        // to the same runs and faces.
        TextImage image = renderer.Rasterize(layout, style);
        // Stops on a wrong size, because pixels are read by index below. The cast comes first so
        // that the product is computed in size_t.
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * 4) << tag;
        test::InkBox ink = test::FindInk(image);
        EXPECT_GT(ink.count, 200) << tag;
        EXPECT_GT(ink.maxX - ink.minX, image.width / 2) << tag << ": ink should span the line";
        // Straight alpha: every pixel carries the text colour, coverage only in alpha.
        EXPECT_EQ(image.pixels[0], 51) << tag;
        EXPECT_EQ(image.pixels[1], 102) << tag;
        EXPECT_EQ(image.pixels[2], 153) << tag;
    }
}

TEST_F(TextRendererTest, CjkLanguagesDrawTheSameCharactersWithTheirOwnGlyphs) {
    // 直 and 骨 are classic cases where Japanese, Korean and both Chinese forms differ.
    std::vector<std::vector<std::uint8_t>> images;
    for (TextLanguage language : {TextLanguage::Japanese, TextLanguage::Korean, TextLanguage::SimplifiedChinese,
                                  TextLanguage::TraditionalChinese}) {
        TextStyle style;
        style.language = language;
        style.pixelSize = 48;
        // The same fixed box gives all four images the same dimensions, so a difference must come
        // from the glyphs and not from the size of the buffer.
        style.boxWidth = 200;
        style.boxHeight = 80;
        images.push_back(renderer.Rasterize("直骨化", style).pixels);
    }
    // Starting b at a + 1 compares each pair once: four images make six pairs.
    for (std::size_t a = 0; a < images.size(); ++a)
        for (std::size_t b = a + 1; b < images.size(); ++b) EXPECT_NE(images[a], images[b]) << a << " vs " << b;
}

TEST_F(TextRendererTest, RenderedTextIsCroppedToItsInkWhereTheBoxPutIt) {
    struct Case {
        const char* text;
        TextLanguage language;
        TextAlign align;
        TextVerticalAlign vertical;
    };
    const Case cases[] = {
        {"Level 1", TextLanguage::English, TextAlign::Left, TextVerticalAlign::Top},
        {"Tap to start, gently", TextLanguage::English, TextAlign::Center, TextVerticalAlign::Middle},
        {"タップしてスタート", TextLanguage::Japanese, TextAlign::Right, TextVerticalAlign::Bottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style;
        style.language = c.language;
        style.pixelSize = 32;
        style.boxWidth = 420;
        style.boxHeight = 120;
        style.align = c.align;
        style.verticalAlign = c.vertical;
        // Serves as the reference: the uncropped box from the same text and style, against which
        // the crop is compared.
        TextImage whole = renderer.Rasterize(c.text, style);
        auto ink = renderer.Render(c.text, style);
        ASSERT_FALSE(ink->Empty());
        EXPECT_EQ(ink->boxWidth, 420);
        EXPECT_EQ(ink->boxHeight, 120);
        EXPECT_LT(ink->width * ink->height * 2, whole.width * whole.height) << "far less to blend";
        // Every pixel of the whole box is the crop's at its offset, or blank outside it.
        int mismatched = 0;
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x) {
                // Moves a box position into the crop. With a left of 40, box column 45 is crop
                // column 5, and column 39 gives -1, which is outside.
                int cx = x - ink->left, cy = y - ink->top;
                bool inside = cx >= 0 && cy >= 0 && cx < ink->width && cy < ink->height;
                // Adds 1 for each pixel that differs. A single count is checked at the end, since
                // a box has 420 * 120 = 50,400 pixels and one failure message each would bury the
                // result.
                mismatched += whole.Alpha(x, y) != (inside ? ink->Alpha(cx, cy) : 0);
            }
        EXPECT_EQ(mismatched, 0);
        // Tight: each edge of the crop has ink on it.
        test::InkBox box = test::FindInk(*ink, 1);
        // The threshold of 1 used for this box counts even the faintest edge pixel, where the
        // default of 64 could miss a soft outline. Maxima are inclusive, hence width - 1 and
        // height - 1.
        EXPECT_EQ(box.minX, 0);
        EXPECT_EQ(box.minY, 0);
        EXPECT_EQ(box.maxX, ink->width - 1);
        EXPECT_EQ(box.maxY, ink->height - 1);
    }
    TextStyle style;
    style.boxWidth = 100;
    style.boxHeight = 40;
    auto blank = renderer.Render("   ", style);
    EXPECT_TRUE(blank->Empty());
    EXPECT_EQ(blank->boxWidth, 100) << "nothing to draw, but the box is known";
}

TEST_F(TextRendererTest, CacheHandsBackTheSameImageUntilSomethingChanges) {
    TextStyle style;
    style.pixelSize = 24;
    auto first = renderer.Render("Coins: 120", style);
    auto again = renderer.Render("Coins: 120", style);
    // Comparing addresses is sound because first still owns its image, so that memory can't be
    // reused for a new one.
    EXPECT_EQ(first.get(), again.get()) << "unchanged text must not be drawn again";
    EXPECT_EQ(renderer.Cache().Hits(), 1u);

    // Each copy changes one thing that must be part of the cache key. Entries 3 and 5 also give
    // the box a size along the axis they align on.
    std::vector<TextStyle> changed(6, style);
    changed[0].color = Color::black();
    changed[1].pixelSize = 25;
    changed[2].language = TextLanguage::French;
    changed[3].align = TextAlign::Right;
    changed[3].boxWidth = 300;
    changed[4].boxWidth = 300;
    changed[5].verticalAlign = TextVerticalAlign::Bottom;
    changed[5].boxHeight = 80;
    for (std::size_t i = 0; i < changed.size(); ++i)
        EXPECT_NE(renderer.Render("Coins: 120", changed[i]).get(), first.get()) << "style change " << i;
    EXPECT_NE(renderer.Render("Coins: 121", style).get(), first.get());
    // The first image must still be found after the seven others stored since, so a miss for a new
    // key doesn't replace an old entry.
    EXPECT_EQ(renderer.Render("Coins: 120", style).get(), first.get());
}

// One row of four-byte pixels, so the byte cost is the width times 4: 10 costs 40, 100 costs 400,
// 200 costs 800 and 1000 costs 4,000.
static std::shared_ptr<TextImage> BlankImage(int width) {
    auto i = std::make_shared<TextImage>();
    i->width = width;
    i->height = 1;
    i->pixels.resize(static_cast<std::size_t>(width) * 4);
    return i;
}

TEST(TextCache, EvictsTheLeastRecentlyUsedBeyondItsBudget) {
    // A budget of 1000 bytes and a limit of two entries. The first images cost 40 bytes each, so
    // the entry limit is what bites at first.
    TextCache cache(1000, 2);
    TextStyle style;
    cache.Store("a", style, BlankImage(10));
    cache.Store("b", style, BlankImage(10));
    // Ends the frame in which a and b were stored. Without it both would still be in use and
    // storing c could evict neither.
    cache.NextFrame();
    EXPECT_NE(cache.Find("a", style), nullptr);  // a is now the most recent
    cache.Store("c", style, BlankImage(10));
    // Looking a up brought it into the current frame, so b was the one entry that could go when c
    // made three.
    EXPECT_EQ(cache.Find("b", style), nullptr);
    EXPECT_NE(cache.Find("a", style), nullptr);
    EXPECT_NE(cache.Find("c", style), nullptr);

    cache.NextFrame();
    cache.Store("big", style, BlankImage(200));  // 800 bytes: the others go to stay within 1000
    EXPECT_LE(cache.Bytes(), 1000u);
    EXPECT_NE(cache.Find("big", style), nullptr);
    // The three together would be 40 + 40 + 800 = 880 bytes, within 1000, so the limit of two
    // entries leaves "big" and one other.
    EXPECT_EQ(cache.Size(), 2u);
    cache.NextFrame();
    cache.Store("huge", style, BlankImage(1000));  // over budget alone: kept, since it is about to be drawn
    // At 4,000 bytes the new image exceeds the budget alone. Both older entries go, and the one
    // just stored is spared.
    EXPECT_EQ(cache.Size(), 1u);
    EXPECT_NE(cache.Find("huge", style), nullptr);
}

TEST(TextCache, ImagesUsedThisFrameOutliveTheBudgetUntilTheFrameEnds) {
    // An entry limit of 1024 is far out of reach here, so bytes alone decide what goes.
    TextCache cache(1000, 1024);
    TextStyle style;
    cache.Store("old", style, BlankImage(100));
    cache.NextFrame();
    // This frame draws three 400-byte labels: 1,200 bytes, over the budget, and all three stay.
    for (const char* text : {"x", "y", "z"}) cache.Store(text, style, BlankImage(100));
    // Old, x and y make 1,200 bytes, so old is dropped. Then z brings the total back to 1,200 with
    // nothing left from an earlier frame to drop.
    EXPECT_EQ(cache.Find("old", style), nullptr) << "a label of an earlier frame goes first";
    for (const char* text : {"x", "y", "z"}) EXPECT_NE(cache.Find(text, style), nullptr) << text;
    EXPECT_EQ(cache.Bytes(), 1200u);
    cache.NextFrame();
    // NextFrame itself has to trim, as nothing is stored after it. Two images of 400 bytes fit in
    // 1000 and three don't.
    EXPECT_LE(cache.Bytes(), 1000u) << "back within the budget once the frame is over";
    EXPECT_NE(cache.Find("z", style), nullptr) << "the most recent stays";
}

TEST_F(TextRendererTest, ALabelChangingEveryFrameKeepsTheCacheWithinItsBudget) {
    // 256 shifted left by 10 is 262,144 bytes.
    constexpr std::size_t kBudget = 256u << 10;
    TextRenderer small{fonts, TextCache(kBudget)};
    std::vector<TextStyle> styles(9);
    for (std::size_t i = 0; i < styles.size(); ++i) {
        styles[i].pixelSize = 20 + static_cast<int>(i) * 2;
        styles[i].language = i % 3 == 0 ? TextLanguage::Japanese : TextLanguage::English;
    }
    TextStyle counter;
    counter.pixelSize = 32;
    std::size_t peak = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        // Holds pointers into styles and to counter. They stay valid because styles isn't resized
        // once the loop starts.
        std::vector<std::pair<std::string, const TextStyle*>> drawn;
        for (std::size_t i = 0; i < styles.size(); ++i) drawn.emplace_back(i % 3 == 0 ? "コイン" : "Level", &styles[i]);
        // A new text each frame means a new key each frame, 10,000 in all, which would grow the
        // cache without end if nothing were evicted.
        drawn.emplace_back("Frame " + std::to_string(frame), &counter);
        std::vector<std::shared_ptr<const TextImage>> images;
        for (const auto& [text, style] : drawn) images.push_back(small.Render(text, *style));
        // Every label of this frame is still the cached image, however much changed before it.
        for (std::size_t i = 0; i < drawn.size(); ++i)
            ASSERT_EQ(small.Cache().Find(drawn[i].first, *drawn[i].second).get(), images[i].get())
                << "frame " << frame << ", label " << i;
        small.Cache().NextFrame();
        // Measured just after NextFrame, when the budget must hold again. Within a frame the total
        // may go over it.
        peak = std::max(peak, small.Cache().Bytes());
    }
    EXPECT_LE(peak, kBudget);
    // From Render alone the nine fixed labels give 9 * 9,999 = 89,991 hits, as the first frame has
    // to draw them. Passing 90,000 therefore takes the Find calls above into account too.
    EXPECT_GT(small.Cache().Hits(), 10000u * 9) << "the unchanged labels are drawn from the cache";
}

TEST(TextCache, TheEnginesBudgetIsTheSetting) {
    Engine engine;
    // The setting is in MiB and the cache counts bytes, so it is shifted by 20. It is widened to
    // size_t first so the shift can't overflow an int.
    EXPECT_EQ(static_cast<std::size_t>(Settings::Current().GetInt("textCacheBudgetMiB")) << 20, TextCache::kDefaultMaxBytes);
    // Zero, a fraction and a number held in a string: one value out of range and two of the wrong
    // type.
    for (const nlohmann::json& bad : {nlohmann::json(0), nlohmann::json(2.5), nlohmann::json("4")}) {
        try {
            Settings::Current().Set("textCacheBudgetMiB", bad);
            ADD_FAILURE() << bad.dump() << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("textCacheBudgetMiB"), std::string::npos) << e.what();
        }
    }
    Settings::Current().Set("textCacheBudgetMiB", 2);
    // The new value must reach the render system's own cache, where 2 MiB is 2,097,152 bytes.
    EXPECT_EQ(RenderSystem::Current().text().Cache().MaxBytes(), 2u << 20);
}

TEST_F(TextRendererTest, EmptyTextGivesAnEmptyImage) {
    // Covers no box (0 by 0) and a real one (200 by 100). Empty text must give an empty image in
    // both.
    for (int box : {0, 200}) {
        TextStyle style;
        style.boxWidth = box;
        style.boxHeight = box / 2;
        style.wrap = true;
        auto image = renderer.Render("", style);
        // Callers get an image object even for empty text, so they can ask Empty() without a null
        // check.
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->Empty());
        EXPECT_TRUE(image->pixels.empty());
        EXPECT_TRUE(renderer.Layout("", style).lines.empty());
    }
    TextStyle style;
    EXPECT_TRUE(renderer.Render("   ", style)->Empty()) << "only spaces: nothing to draw";
    EXPECT_TRUE(renderer.Render("\n", style)->Empty());
}

TEST_F(TextRendererTest, AlignmentPlacesInkInTheBox) {
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        double expectX, expectY;  // where the ink's centre should be, as a fraction of the box
    };
    const std::vector<Case> cases = {
        {TextAlign::Left, TextVerticalAlign::Top, 0.0, 0.0},
        {TextAlign::Center, TextVerticalAlign::Middle, 0.5, 0.5},
        {TextAlign::Right, TextVerticalAlign::Bottom, 1.0, 1.0},
        {TextAlign::Center, TextVerticalAlign::Top, 0.5, 0.0},
        {TextAlign::Right, TextVerticalAlign::Middle, 1.0, 0.5},
    };
    const int W = 400, H = 200;
    for (const auto& c : cases) {
        TextStyle style;
        style.pixelSize = 30;
        style.boxWidth = W;
        style.boxHeight = H;
        style.align = c.align;
        style.verticalAlign = c.vertical;
        TextImage image = renderer.Rasterize("Hello", style);
        // The expected centres are computed from W and H, so the image must have just that size
        // for them to apply.
        ASSERT_EQ(image.width, W);
        ASSERT_EQ(image.height, H);
        test::InkBox ink = test::FindInk(image);
        ASSERT_GT(ink.count, 0);
        const int inkW = ink.maxX - ink.minX, inkH = ink.maxY - ink.minY;
        // The formula below gives the centre of ink pushed to a fraction of the free room. For ink
        // 80 wide in 400, fractions 0, 0.5 and 1 give 40, 200 and 360.
        const std::string what = "case x=" + std::to_string(c.expectX) + " y=" + std::to_string(c.expectY);
        // Font bearings leave a few pixels beside the ink, and ascent and descent more above and below.
        auto want = [](double fraction, int room, int ink) { return ink / 2.0 + fraction * (room - ink); };
        EXPECT_NEAR(ink.minX + inkW / 2.0, want(c.expectX, W, inkW), 5) << what;
        EXPECT_NEAR(ink.minY + inkH / 2.0, want(c.expectY, H, inkH), 15) << what;
    }
}

TEST_F(TextRendererTest, WrappedParagraphKeepsEveryLineInsideTheBox) {
    TextStyle style;
    style.language = TextLanguage::Russian;
    style.pixelSize = 22;
    style.boxWidth = 220;
    style.wrap = true;
    style.align = TextAlign::Center;
    const std::string text = "Съешь же ещё этих мягких французских булок, да выпей же чаю.";
    TextLayout layout = renderer.Layout(text, style);
    ASSERT_GE(layout.lines.size(), 3u);
    TextImage image = renderer.Rasterize(layout, style);
    EXPECT_EQ(image.width, 220);
    // No box height is set, so the image is as tall as its content.
    EXPECT_EQ(image.height, layout.contentHeight);
    // Each line's band of rows has ink.
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        int inkInBand = 0;
        // Looks at the 12 rows just above the baseline, where the bodies of the letters stand at
        // size 22. The baseline row itself is left out.
        for (int y = layout.lines[i].baseline - 12; y < layout.lines[i].baseline; ++y)
            for (int x = 0; x < image.width; ++x) inkInBand += image.Alpha(x, y) > 64;
        EXPECT_GT(inkInBand, 20) << "line " << i;
    }
}
