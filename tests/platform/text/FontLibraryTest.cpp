/*
 * Checks how text is matched to font faces: tags are turned into languages, a language gets its
 * primary face, and SplitRuns cuts a text into byte ranges that each have one face and one script.
 * The helper below checks that the ranges cover the text and that the chosen faces have its
 * characters. The tests work with the real fonts that FontLibrary finds, so they depend on what
 * those fonts contain.
 */
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/text/FontLibrary.h"
#include "platform/text/Utf8.h"
#include "platform/text/TextSamples.h"

using namespace vel;

namespace {

// Every character of every run must come from a face that really has it.
void ExpectEveryGlyphProvided(std::string_view text, const FaceRuns& split, const std::string& what) {
    EXPECT_TRUE(split.missing.empty()) << what;
    // Counts bytes, not characters. A run must begin where the one before it ended and the last
    // must end at the text size, so gaps and overlaps both fail.
    std::size_t covered = 0;
    for (const auto& run : split.runs) {
        // On failure this leaves the helper only; the calling test goes on.
        ASSERT_NE(run.face, nullptr) << what;
        EXPECT_EQ(run.begin, covered) << what << ": runs must tile the text";
        covered = run.end;
        for (const auto& cp : DecodeUtf8(text.substr(run.begin, run.end - run.begin)))
            EXPECT_TRUE(run.face->Provides(cp.value))
                << what << ": U+" << std::hex << static_cast<unsigned>(cp.value) << " not in " << run.face->Name();
    }
    EXPECT_EQ(covered, text.size()) << what;
}

}  // namespace

TEST(TextLanguage, TagsRoundTripAndUnknownTagsAreNamed) {
    std::set<std::string_view> tags;
    for (TextLanguage language : kTextLanguages) {
        tags.insert(LanguageTag(language));
        EXPECT_EQ(FindTextLanguage(LanguageTag(language)), language);
    }
    // The set drops repeats, so a size of 12 also means that no two languages share a tag.
    EXPECT_EQ(tags.size(), 12u);
    EXPECT_EQ(FindTextLanguage("ZH_TW"), TextLanguage::TraditionalChinese);
    // Case and underscore are forgiven above, but a bare zh does not say which of the two Chinese
    // forms is meant and finds nothing.
    EXPECT_EQ(FindTextLanguage("zh"), std::nullopt);
    try {
        TextLanguageFromTag("klingon");
        FAIL() << "an unknown tag must throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("\"klingon\""), std::string::npos) << e.what();
    }
}

TEST(FontLibrary, EachLanguageFindsItsFaceAndCjkLanguagesEachHaveTheirOwn) {
    FontLibrary fonts;
    std::set<long> cjkIndices;
    std::set<std::string> cjkFiles;
    for (TextLanguage language : {TextLanguage::Japanese, TextLanguage::Korean, TextLanguage::SimplifiedChinese,
                                  TextLanguage::TraditionalChinese}) {
        FontFace& face = fonts.PrimaryFace(language);
        cjkIndices.insert(face.Index());
        cjkFiles.insert(face.File());
        EXPECT_TRUE(face.Provides(U'直')) << face.Name();
    }
    // Four indices within one file: the faces sit side by side in a font collection. The character
    // tested above is in all four, so having it does not tell the right face; the index does.
    EXPECT_EQ(cjkIndices.size(), 4u) << "ja, ko, zh-cn and zh-tw must each draw with their own face";
    EXPECT_EQ(cjkFiles.size(), 1u);

    FontFace& thai = fonts.PrimaryFace(TextLanguage::Thai);
    EXPECT_TRUE(thai.Provides(U'ก'));
    EXPECT_EQ(thai.Script(), "Thai");
    // Addresses are compared, so this must be one face object and not two alike.
    EXPECT_EQ(&fonts.PrimaryFace(TextLanguage::French), &fonts.PrimaryFace(TextLanguage::Vietnamese))
        << "Latin languages share one open face";
}

TEST(FontLibrary, SampleOfEveryLanguageHasEveryGlyph) {
    FontLibrary fonts;
    for (const auto& sample : test::SampleSentences())
        ExpectEveryGlyphProvided(sample.text, fonts.SplitRuns(sample.text, sample.language),
                                 std::string(LanguageTag(sample.language)));
}

TEST(FontLibrary, MixedScriptsSplitIntoRunsByFaceAndScript) {
    FontLibrary fonts;
    struct Case {
        TextLanguage language;
        std::string text;
        // A lower bound, because one face may cover several scripts: in the Japanese row a single
        // face is enough, yet the text must still be cut where the script changes.
        std::size_t minFaces;
        std::vector<std::string> scripts;  // scripts that must appear among the runs
    };
    const std::vector<Case> cases = {
        {TextLanguage::Thai, "ร้าน ABC เปิด 24 ชั่วโมง", 2, {"Thai", "Latn"}},
        {TextLanguage::Japanese, "東京でПриветと言った。", 1, {"Hani", "Cyrl"}},
        {TextLanguage::English, "Hello สวัสดี 你好 안녕", 3, {"Latn", "Thai", "Hani", "Hang"}},
        {TextLanguage::Russian, "Привет, ภาษาไทย!", 2, {"Cyrl", "Thai"}},
        {TextLanguage::Vietnamese, "Việt Nam 123 ₫", 1, {"Latn"}},
    };
    for (const auto& c : cases) {
        FaceRuns split = fonts.SplitRuns(c.text, c.language);
        ExpectEveryGlyphProvided(c.text, split, c.text);
        std::set<FontFace*> faces;
        std::set<std::string> scripts;
        for (const auto& run : split.runs) {
            faces.insert(run.face);
            scripts.insert(run.script);
        }
        EXPECT_GE(faces.size(), c.minFaces) << c.text;
        for (const auto& script : c.scripts) EXPECT_TRUE(scripts.count(script)) << c.text << " lacks a " << script << " run";
    }
}

TEST(FontLibrary, ThaiRunsAreShapedAsThaiAndMarksStayWithTheirBase) {
    FontLibrary fonts;
    // Tone marks and vowels above/below are combining characters: cutting them from their
    // consonant would draw them on their own.
    std::string text = "ที่นี่ 9 น้ำ";
    FaceRuns split = fonts.SplitRuns(text, TextLanguage::Thai);
    for (const auto& run : split.runs) {
        auto codePoints = DecodeUtf8(std::string_view(text).substr(run.begin, run.end - run.begin));
        bool thaiLetters = false;
        for (const auto& cp : codePoints) thaiLetters |= cp.value >= 0x0E01 && cp.value <= 0x0E5B;
        // A run of just digits or spaces is not held to the Thai script.
        if (thaiLetters) {
            EXPECT_EQ(run.script, "Thai");
        }
        if (run.begin > 0) {
            char32_t first = codePoints.front().value;
            // Thai vowel signs and tone marks drawn above or below a consonant. The first word
            // starts with U+0E17, U+0E35, U+0E48, so a cut after the consonant would begin a run
            // with U+0E35 and fail.
            bool mark = first == 0x0E31 || (first >= 0x0E34 && first <= 0x0E3A) || (first >= 0x0E47 && first <= 0x0E4E);
            EXPECT_FALSE(mark) << "a run starts with a combining Thai mark";
        }
    }
}

TEST(FontLibrary, CharacterNoFaceHasIsReportedMissing) {
    FontLibrary fonts;
    // A private-use code point: no installed font draws it.
    FaceRuns split = fonts.SplitRuns("A\xEE\x80\x80" "B", TextLanguage::English);
    // The bytes EE 80 80 are U+E000 in UTF-8. The literal is split before B because B is a hex
    // digit and would be read as part of the last escape. A and B do have faces, so one entry is
    // left.
    ASSERT_EQ(split.missing.size(), 1u);
    EXPECT_EQ(split.missing[0], 0xE000u);
    EXPECT_EQ(fonts.FaceFor(0xE000, TextLanguage::English), nullptr);
}
