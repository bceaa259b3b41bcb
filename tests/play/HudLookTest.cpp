// Pictures of the HUD and the window for people to look at, with checks of what must be on them.
#include <gtest/gtest.h>

#include "play/HudTestSupport.h"

namespace play_test {
namespace {

using HudLookTest = HudTest;

TEST_F(HudLookTest, TheHudInCoinModeAndVideoMode) {
    Open();
    SetCoins(120);
    Run(0.1);
    Shot("hud-coin-mode-en.png");
    SetCoins(10);
    Run(0.1);
    Shot("hud-video-mode-en.png");
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace play_test
