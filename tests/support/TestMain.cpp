// Test entry point: no test may open a real window, sound card or the player's save.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    vel::Log::SetStderrLevel(vel::LogLevel::Warning);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
