// Test entry point: no test may open a real window, sound card or the player's save.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The play scene asks the time endpoints; a test reaches only servers it starts on this
    // machine, so by default they point at a closed loopback port.
    setenv("VELMORA_TIME_ENDPOINTS", "http://127.0.0.1:9/ http://127.0.0.1:9/", 1);
    vel::Log::SetStderrLevel(vel::LogLevel::Warning);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
