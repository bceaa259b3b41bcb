/*
 * Gives the text tests one sentence per language to draw and a way to measure what was drawn.
 * FindInk scans an image's alpha and returns an InkBox with the count, bounds and centre of the
 * covered pixels.
 */
#pragma once
// Sample sentences and pixel helpers shared by the text tests.
#include <string>
#include <utility>
#include <vector>

#include "platform/text/TextImage.h"
#include "platform/text/TextLanguage.h"

namespace vel::test {

struct Sample {
    TextLanguage language;
    std::string text;
};

// Built on the first call and shared by the test files that include this header, so the reference
// stays valid until the program ends.
inline const std::vector<Sample>& SampleSentences() {
    static const std::vector<Sample> samples = {
        {TextLanguage::English, "The quick brown fox finds the golden key."},
        {TextLanguage::French, "Le cœur de la forêt s'éveille à l'aube, déjà."},
        {TextLanguage::Japanese, "今日はいい天気ですね。公園に行きましょう！"},
        {TextLanguage::Korean, "오늘은 날씨가 정말 좋네요. 공원에 갈까요?"},
        {TextLanguage::SimplifiedChinese, "今天天气很好，我们去公园吧。"},
        {TextLanguage::TraditionalChinese, "今天天氣很好，我們去公園吧。"},
        {TextLanguage::Russian, "Съешь же ещё этих мягких французских булок."},
        {TextLanguage::Portuguese, "Ação, coração e não há pão à noite."},
        {TextLanguage::Indonesian, "Selamat pagi, apa kabar hari ini?"},
        {TextLanguage::Spanish, "¿Dónde está el niño? ¡Mañana será otro día!"},
        {TextLanguage::Vietnamese, "Tiếng Việt có nhiều dấu thanh: ắ, ầ, ẫ, ự, Ấn Độ."},
        // Digits and Latin letters are not in the Thai face: they must come from the fallback.
        {TextLanguage::Thai, "สวัสดีครับ วันนี้อากาศดีมาก 25 องศา OK"},
    };
    return samples;
}

// Starts with the bounds inside out (maxX is -1) so that the first pixel sets them all. With no
// ink they stay that way, so check count before using them.
struct InkBox {
    int count = 0;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    double centreX = 0, centreY = 0;
};

// A pixel whose alpha equals the threshold counts as ink. Pass 1 to count any coverage at all.
inline InkBox FindInk(const TextImage& image, int threshold = 64) {
    InkBox ink;
    double sx = 0, sy = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.Alpha(x, y) >= threshold) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                sx += x;
                sy += y;
            }
    // Avoids dividing by zero on a blank image. The centre is the mean of the ink pixels, not the
    // middle of the box: columns 0, 0 and 3 give 1, not 1.5.
    if (ink.count) {
        ink.centreX = sx / ink.count;
        ink.centreY = sy / ink.count;
    }
    return ink;
}

}  // namespace vel::test
