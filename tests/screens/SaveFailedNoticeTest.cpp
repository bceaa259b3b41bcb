// The notice of a refused save: on top of whatever is on screen, in the player's language, for
// a few seconds, and at most once a minute.
#include <string>

#include <gtest/gtest.h>

#include "platform/render/SoftwareDevice.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/UiRect.h"
#include "screens/CultureInfo.h"
#include "screens/Localization.h"
#include "screens/SaveFailedNotice.h"
#include "support/EngineFixture.h"

using namespace vel;
using Korvel::Localization::CultureInfo;
using Korvel::Localization::Localization;

namespace {

using SaveFailedNoticeTest = test::EngineTest;

// Light pixels (the white text) inside the notice's strip, in a frame read bottom-up.
int TextInk(const PixelBuffer& frame, Rect strip) {
    int ink = 0;
    // Flips the strip's vertical range within a height of 1280, because the strip's y and the
    // frame's rows run in opposite directions. A strip at y 1100 with height 100 covers rows 80 to
    // 179.
    for (int y = static_cast<int>(1280 - strip.y - strip.height); y < static_cast<int>(1280 - strip.y); ++y)
        for (int x = static_cast<int>(strip.x); x < static_cast<int>(strip.x + strip.width); ++x)
            if (frame.at(x, y).r > 200 && frame.at(x, y).g > 200 && frame.at(x, y).b > 200) ++ink;
    return ink;
}

TEST_F(SaveFailedNoticeTest, ShowsAtTheTopInThePlayersLanguage) {
    // Draws in software, so that ReadPixels has a frame to return without a graphics card.
    RenderSystem::Of(engine()).SetDevice(std::make_unique<SoftwareDevice>());
    for (const char* culture : {"en", "th"}) {
        SCOPED_TRACE(culture);
        Localization::Current().set_localCultureInfo(CultureInfo(culture));
        // Removes the notice left by the previous language. The second pass comes well within the
        // minute, and a notice that has just been shown would not show again.
        if (SaveFailedNotice* old = SaveFailedNotice::Current()) engine().Destroy(&old->gameObject());
        engine().Tick();
        SaveFailedNotice::Notify();
        engine().Tick();
        SaveFailedNotice* notice = SaveFailedNotice::Current();
        ASSERT_NE(notice, nullptr);
        ASSERT_TRUE(notice->IsShowing());
        EXPECT_EQ(notice->text->text, Localization::Current().Get("localize", "save_failed"));
        // The comparison above would also pass if both texts were empty, so this rules that out.
        EXPECT_FALSE(notice->text->text.empty());
        EXPECT_EQ(notice->text->language, culture);
        Rect strip = notice->panel->GetComponent<UiRect>()->ScreenRect();
        EXPECT_GT(strip.y, 1280 - 250) << "at the top of the screen";
        auto frame = RenderSystem::Of(engine()).device()->ReadPixels();
        ASSERT_TRUE(frame.has_value());
        // Looks at the pixels because the label's text field can be right while no glyphs are
        // drawn, for example when a font lacks the Thai script.
        EXPECT_GT(TextInk(*frame, strip), 500) << "the text is drawn";
        EXPECT_TRUE(RenderSystem::Of(engine()).SaveScreenshot(test::OutputPath(std::string("save_failed_notice_") + culture + ".png").string()));
    }
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SaveFailedNoticeTest, StaysAFewSecondsAcrossScenesAndComesBackAtMostOnceAMinute) {
    SaveFailedNotice::Notify();
    engine().Tick();
    SaveFailedNotice* notice = SaveFailedNotice::Current();
    ASSERT_NE(notice, nullptr);
    engine().BeginNewScene("Other");
    EXPECT_TRUE(notice->IsShowing()) << "a scene load does not take it away";
    // Goes slightly past the display time, so the check does not depend on which frame the time
    // runs out in.
    engine().RunSeconds(notice->showSeconds + 0.1);
    EXPECT_FALSE(notice->IsShowing());

    SaveFailedNotice::Notify();  // another refused save within the minute
    engine().Tick();
    EXPECT_FALSE(notice->IsShowing());
    // By now showSeconds + 0.1 has already passed since the first notice, so adding the full
    // interval is sure to exceed the limit.
    engine().RunSeconds(notice->minIntervalSeconds);
    SaveFailedNotice::Notify();
    engine().Tick();
    EXPECT_TRUE(notice->IsShowing());
    EXPECT_EQ(SaveFailedNotice::Current(), notice) << "one notice for the run";
}

}  // namespace
