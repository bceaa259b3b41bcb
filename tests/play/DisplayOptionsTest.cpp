// The player's text size and calmer motion as the game meets them: read from the stored
// preferences at start-up, applied at once to what is on screen, and kept on disk for the next run.
#include <gtest/gtest.h>

#include "platform/app/PlayerPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/UiSystem.h"
#include "play/PlayStartup.h"
#include "screens/DisplayOptions.h"
#include "screens/HUDPanelController.h"

namespace play_test {
namespace {

class DisplayOptionsTest : public PlayTest {
protected:
    // Labels draw only where there is a device to draw on.
    DisplayOptionsTest() { vel::RenderSystem::Of(engine()).SetDevice(std::make_unique<vel::SoftwareDevice>()); }

    /// Opens "Home" as the executable does and runs until the play scene has started its level.
    void StartGame() {
        ASSERT_TRUE(vel::SceneManager::LoadScene("Home"));
        for (int i = 0; i < 40 && !PlayOpen(); ++i) engine().RunFrames(1);
        ASSERT_TRUE(PlayOpen()) << "the play scene never started a level";
    }
    bool PlayOpen() {
        return vel::SceneManager::GetActiveScene().name == "ModePlay" && !LevelManager::IsNull() &&
               LevelManager::Instance().currentLevel && LevelManager::Instance().uiPanelControl;
    }
    vel::Label& Caption() { return *LevelManager::Instance().uiPanelControl->textLevel; }
    /// The largest size the caption may be drawn at, in reference pixels.
    int CaptionCeiling() {
        vel::Label& label = Caption();
        vel::Rect box = vel::ComputeLayout(label.gameObject()).rect;
        vel::TextStyle style = label.Style(1, {box.width, box.height});
        return style.bestFit ? style.maxSize : style.pixelSize;
    }
};

TEST_F(DisplayOptionsTest, TheStoredTextSizeIsReadAtStartUpAndAChangeRedrawsTheHudAtOnce) {
    vel::PlayerPrefs::SetInt(DisplayOptions::kTextSizeLarge, 1);
    StartGame();
    EXPECT_TRUE(DisplayOptions::LargeText());
    EXPECT_FLOAT_EQ(vel::UiSystem::Current().labelTextScale, DisplayOptions::kLargeTextScale);
    vel::Label& caption = Caption();
    const int normal = caption.bestFit ? caption.maxFontSize : caption.fontSize;
    EXPECT_EQ(CaptionCeiling(), std::lround(normal * DisplayOptions::kLargeTextScale));

    engine().RunFrames(2);
    const int renders = caption.renderCount();
    DisplayOptions::SetLargeText(false);
    engine().RunFrames(1);
    EXPECT_EQ(caption.renderCount(), renders + 1) << "the caption on screen re-lays out in the next frame";
    EXPECT_EQ(CaptionCeiling(), normal);
    EXPECT_FLOAT_EQ(vel::UiSystem::Current().labelTextScale, 1);

    DisplayOptions::SetLargeText(true);
    engine().RunFrames(1);
    EXPECT_EQ(caption.renderCount(), renders + 2);
    EXPECT_EQ(CaptionCeiling(), std::lround(normal * DisplayOptions::kLargeTextScale));
}

TEST_F(DisplayOptionsTest, BothChoicesAreStoredAsPlainPreferencesForTheNextRun) {
    EXPECT_FALSE(DisplayOptions::LargeText()) << "normal text by default";
    EXPECT_FALSE(DisplayOptions::CalmMotion()) << "full motion by default";
    DisplayOptions::SetLargeText(true);
    DisplayOptions::SetCalmMotion(true);
    EXPECT_TRUE(DisplayOptions::LargeText());
    EXPECT_TRUE(DisplayOptions::CalmMotion());
    ASSERT_TRUE(vel::PlayerPrefs::Save());
    {
        vel::PrefStore disk(engine().dataDir());
        EXPECT_EQ(disk.GetInt(DisplayOptions::kTextSizeLarge, -1), 1);
        EXPECT_EQ(disk.GetInt(DisplayOptions::kCalmMotion, -1), 1);
    }

    DisplayOptions::SetCalmMotion(false);
    DisplayOptions::SetLargeText(false);
    ASSERT_TRUE(vel::PlayerPrefs::Save());
    vel::PrefStore disk(engine().dataDir());
    EXPECT_EQ(disk.GetInt(DisplayOptions::kTextSizeLarge, -1), 0);
    EXPECT_EQ(disk.GetInt(DisplayOptions::kCalmMotion, -1), 0);
}

}  // namespace
}  // namespace play_test
