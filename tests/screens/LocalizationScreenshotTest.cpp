// One label per language showing that language's word for "Level", drawn with the software
// renderer: every label must have ink, in its own script.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/SoftwareDevice.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"
#include "screens/CultureInfo.h"
#include "screens/Localization.h"
#include "support/EngineFixture.h"

using namespace vel;
using Korvel::Localization::CultureInfo;
using Korvel::Localization::Localization;

namespace {

struct Language {
    const char* culture;  // the culture whose folder holds the texts
    const char* textTag;  // the face and line rules of its labels
};
const Language kLanguages[] = {
    {"en", "en"}, {"fr", "fr"}, {"ja", "ja"}, {"ko", "ko"}, {"zh-CN", "zh-cn"}, {"zh-TW", "zh-tw"},
    {"ru", "ru"}, {"pt", "pt"}, {"id", "id"}, {"es", "es"}, {"vi", "vi"},  {"th", "th"},
};

using LevelWordScreenshot = test::EngineTest;

// Counts the bright pixels inside r. The rectangle measures y upwards from the bottom while pixel
// rows run down from the top, so y is flipped against the frame height of 1280: y 1160 with height
// 80 covers rows 40 to 119. The rectangle must lie inside the frame, as the coordinates are not
// clamped.
int Ink(const PixelBuffer& frame, Rect r) {
    int ink = 0;
    for (int y = static_cast<int>(1280 - r.y - r.height); y < static_cast<int>(1280 - r.y); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            if (frame.at(x, y).r > 128) ++ink;  // white text on a dark background
    return ink;
}

}  // namespace

TEST_F(LevelWordScreenshot, EveryLanguageShowsItsWordForLevel) {
    // Set before the tick, so the frame is drawn by a device whose pixels can be read back.
    RenderSystem::Of(engine()).SetDevice(std::make_unique<SoftwareDevice>());
    GameObject& canvas = engine().CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    std::vector<std::pair<UiRect*, std::string>> labels;
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
        // The word is fetched while its culture is current. The label gets a copy, so the next
        // pass, which changes the culture, does not affect it.
        Localization::Current().set_localCultureInfo(CultureInfo(kLanguages[i].culture));
        std::string word = Localization::Current().Get("localize", "level");
        ASSERT_FALSE(word.empty()) << kLanguages[i].culture;
        GameObject& o = engine().CreateObject(kLanguages[i].culture, &canvas.transform());
        UiRect& rect = o.AddComponent<UiRect>();
        // Rows are 95 apart and 80 high, so labels do not overlap and no label's ink counts for
        // its neighbour. The first is at 1200 and the twelfth at 1200 - 95 * 11 = 155.
        rect.Place({0, 0}, {360, 1200 - 95 * static_cast<float>(i)}, {600, 80});
        Label& label = o.AddComponent<Label>();
        label.text = word + " 7";
        label.language = kLanguages[i].textTag;
        label.fontSize = 48;
        label.color = Color::white();
        labels.emplace_back(&rect, word);
    }
    // All labels are drawn in this one frame; their screen rectangles are read only afterwards.
    engine().Tick();
    auto frame = RenderSystem::Of(engine()).device()->ReadPixels();
    ASSERT_TRUE(frame.has_value());
    // An empty label would count close to 0, so the limit of 200 asks for clearly visible text
    // without depending on exact glyph shapes.
    for (auto& [rect, word] : labels) EXPECT_GT(Ink(*frame, rect->ScreenRect()), 200) << word;
    EXPECT_EQ(Errors(), 0u);
    auto out = test::OutputPath("level_word_languages.png");
    EXPECT_TRUE(RenderSystem::Of(engine()).SaveScreenshot(out.string()));
}
