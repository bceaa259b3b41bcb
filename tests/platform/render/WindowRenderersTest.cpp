// The demo drawn in a real window (a virtual X display) by the accelerated renderer and by SDL's
// software renderer: the two pictures, masks included, must agree. Both are written beside the
// test executable (renderers/) for a person to compare.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/render/PngFile.h"
#include "platform/render/SdlWindowDevice.h"
#include "platform/scene/AudioSystem.h"
#include "platform/scene/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "support/EngineFixture.h"
#include "app/VirtualDisplay.h"

using namespace vel;

namespace {

// Points SDL at the virtual display for the test, and back afterwards.
class DisplayEnvironment {
public:
    explicit DisplayEnvironment(const std::string& display) {
        Save("DISPLAY");
        Save("SDL_VIDEODRIVER");
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);  // fail rather than fall back to a driver that shows nothing
    }
    ~DisplayEnvironment() {
        for (auto& [name, value] : saved_) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    void Save(const char* name) {
        const char* v = std::getenv(name);
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct Shot {
    PixelBuffer pixels;
    bool accelerated = false;
    std::string reason;
};

// The demo after two seconds of game time, read back before the frame is presented.
Shot DrawDemo(RendererChoice choice) {
    Engine engine;
    TweenSystem::Of(engine);
    AudioSystem::Of(engine);
    WindowDesc desc;
    desc.x = desc.y = 0;
    desc.renderer = choice;
    std::unique_ptr<SdlWindowDevice> device;
    for (int attempt = 0; !device; ++attempt) {
        try {
            device = std::make_unique<SdlWindowDevice>(desc);
        } catch (const std::exception&) {
            // A server just started may refuse its first clients on a busy machine.
            if (attempt == 4) throw;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    Shot shot;
    shot.accelerated = device->accelerated();
    shot.reason = device->rendererReason();
    RenderSystem& render = RenderSystem::Of(engine);
    render.SetDevice(std::move(device));
    bool last = false;
    render.AddOverlay(INT_MAX, [&](RenderContext& context) {
        if (last) shot.pixels = context.device().ReadPixels().value_or(PixelBuffer());
    });
    EXPECT_NE(Instantiate("Prefabs/Demo"), nullptr);
    engine.RunFrames(119);
    last = true;
    engine.RunFrames(1);
    return shot;
}

TEST(WindowRenderers, TheDemoLooksTheSameOnTheAcceleratedAndTheSoftwareRenderer) {
    test::VirtualDisplay screen(800, 1400);
    if (screen.display.empty()) GTEST_SKIP() << "no virtual X display (Xvfb) could be started";
    DisplayEnvironment environment(screen.display);

    Shot gl = DrawDemo(RendererChoice::Accelerated);
    Shot software = DrawDemo(RendererChoice::Software);
    if (!gl.accelerated) GTEST_SKIP() << "no accelerated renderer here: " << gl.reason;
    EXPECT_FALSE(software.accelerated);
    ASSERT_EQ(gl.pixels.width(), 720);
    ASSERT_EQ(gl.pixels.height(), 1280);
    ASSERT_EQ(software.pixels.width(), 720);
    ASSERT_EQ(software.pixels.height(), 1280);

    std::filesystem::create_directories(test::OutputPath("renderers"));
    std::string error;
    EXPECT_TRUE(SavePngFile(test::OutputPath("renderers/accelerated.png").string(), gl.pixels, error)) << error;
    EXPECT_TRUE(SavePngFile(test::OutputPath("renderers/software.png").string(), software.pixels, error)) << error;

    // The renderers filter turned textures differently (a pixel's shift along their edges); a mask
    // cut wrongly shows or hides whole areas. So each pixel is matched against the nearest colour
    // in the other picture's 3x3 neighbourhood.
    auto difference = [](Rgba8 a, Rgba8 b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); };
    auto nearest = [&](const PixelBuffer& from, const PixelBuffer& to, int x, int y) {
        int best = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = std::clamp(x + dx, 0, 719), ny = std::clamp(y + dy, 0, 1279);
                best = std::min(best, difference(from.at(x, y), to.at(nx, ny)));
            }
        return best;
    };
    int far = 0, worst = 0;
    PixelBuffer diff(720, 1280);
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            int d = std::max(nearest(gl.pixels, software.pixels, x, y), nearest(software.pixels, gl.pixels, x, y));
            worst = std::max(worst, d);
            if (d > 24) ++far;
            diff.set(x, y, {static_cast<std::uint8_t>(std::min(255, d * 8)), 0, 0, 255});
        }
    SavePngFile(test::OutputPath("renderers/difference.png").string(), diff, error);
    std::printf("renderers: %d pixels differ by more than 24 levels beyond a pixel's shift; the most %d\n", far, worst);
    // Here: about 220 such pixels, all on the edges of turned shapes; the room left unmasked in the
    // round window alone adds about 600.
    EXPECT_LT(far, 720 * 1280 / 2500);
}

}  // namespace
