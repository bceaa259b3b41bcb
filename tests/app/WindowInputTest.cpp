// The window's input as the game loop meets it: events go into SDL's queue and the window pumps
// them. F11 toggles fullscreen and Ctrl+Q quits without reaching the game; every other key (Escape
// for the game's panels, a plain Q) reaches the game's input; a resized window keeps the portrait
// screen letter-boxed, and a click lands where the player sees it.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "VirtualDisplay.h"
#include "platform/app/Window.h"
#include "platform/scene/RenderSystem.h"
#include "platform/render/SdlWindowDevice.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

namespace vel {
namespace {

struct Press {
    SDL_Keycode key;
    Uint16 modifiers = KMOD_NONE;
    bool repeat = false;  // the key held down: SDL repeats the press
};

using test::ScopedEnv;

class WindowInputTest : public test::EngineTest {
protected:
    void PlayTheTable(int screenWidth, int screenHeight);
    /// One key down and up, each followed by a frame, as SDL delivers them to the window.
    static void Push(SDL_Window* window, Uint32 type, const Press& p) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = p.repeat ? 1 : 0;
        e.key.keysym.sym = p.key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(p.key);
        e.key.keysym.mod = p.modifiers;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

// Each row on a fresh window. On a real screen fullscreen covers the whole of it (leaving it
// is not measured: with no window manager nothing gives the window its old size back).
void WindowInputTest::PlayTheTable(int screenWidth, int screenHeight) {
    // One connection to the video driver for the whole table. A busy X server just started may
    // refuse a first client, so it is asked a few times.
    bool video = false;
    for (int attempt = 0; attempt < 5 && !(video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0); ++attempt) SDL_Delay(500);
    ASSERT_TRUE(video) << SDL_GetError();
    struct VideoHold {
        ~VideoHold() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    } hold;
    struct Case {
        const char* what;
        std::vector<Press> presses;
        bool fullscreen, closed;
        KeyCode gameSees;  // None: the game sees no key at all
    };
    const Case cases[] = {
        {"F11", {{SDLK_F11}}, true, false, KeyCode::None},
        {"F11 twice", {{SDLK_F11}, {SDLK_F11}}, false, false, KeyCode::None},
        {"F11 held down", {{SDLK_F11}, {SDLK_F11, KMOD_NONE, true}, {SDLK_F11, KMOD_NONE, true}}, true, false, KeyCode::None},
        {"left Ctrl+Q", {{SDLK_q, KMOD_LCTRL}}, false, true, KeyCode::None},
        {"right Ctrl+Q", {{SDLK_q, KMOD_RCTRL}}, false, true, KeyCode::None},
        {"Q alone", {{SDLK_q}}, false, false, KeyCode::Q},
        {"Escape", {{SDLK_ESCAPE}}, false, false, KeyCode::Escape},
        {"Ctrl+Escape", {{SDLK_ESCAPE, KMOD_LCTRL}}, false, false, KeyCode::Escape},
    };
    const KeyCode watched[] = {KeyCode::Q, KeyCode::Escape};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowDesc desc;
        desc.width = 180;
        desc.height = 320;
        desc.renderer = RendererChoice::Software;
        SdlWindowDevice device(desc);
        Window window(engine(), device);
        std::vector<KeyCode> seen;
        for (const Press& p : c.presses) {
            Push(device.window(), SDL_KEYDOWN, p);
            window.PumpEvents();
            engine().Tick();
            for (KeyCode k : watched)
                if (engine().input().GetKeyDown(k)) seen.push_back(k);
        }
        for (const Press& p : c.presses) {
            if (p.repeat) continue;
            Push(device.window(), SDL_KEYUP, p);
            window.PumpEvents();
            engine().Tick();
        }
        const bool fullscreen = (SDL_GetWindowFlags(device.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                SDL_WINDOW_FULLSCREEN_DESKTOP;
        EXPECT_EQ(fullscreen, c.fullscreen);
        if (screenWidth > 0 && c.fullscreen) {
            // The X server resizes the window in its own time.
            int w = 0, h = 0;
            for (int i = 0; i < 200 && (w != screenWidth || h != screenHeight); ++i) {
                window.PumpEvents(10);
                SDL_GetWindowSize(device.window(), &w, &h);
            }
            EXPECT_EQ(w, screenWidth);
            EXPECT_EQ(h, screenHeight);
        }
        EXPECT_EQ(window.closed(), c.closed);
        if (c.gameSees == KeyCode::None) {
            EXPECT_TRUE(seen.empty()) << "the game saw a window key";
        } else {
            EXPECT_EQ(seen, std::vector<KeyCode>{c.gameSees});
        }
    }
}

TEST_F(WindowInputTest, F11TogglesFullscreenCtrlQQuitsAndOtherKeysReachTheGame) {
    {
        SCOPED_TRACE("SDL's dummy video driver");
        PlayTheTable(0, 0);
    }
    test::VirtualDisplay screen(960, 540);
    if (screen.display.empty()) GTEST_SKIP() << "no virtual X display (Xvfb): the X11 half is not run";
    SCOPED_TRACE("X11 on " + screen.display);
    ScopedEnv driver("SDL_VIDEODRIVER", "x11"), display("DISPLAY", screen.display);
    PlayTheTable(960, 540);
}

TEST_F(WindowInputTest, AResizedWindowKeepsThePortraitScreenLetterBoxedUnderThePointer) {
    WindowDesc desc;
    desc.width = 180;
    desc.height = 320;
    desc.renderer = RendererChoice::Software;  // window pixels, letter-boxed by the game's own view
    auto owned = std::make_unique<SdlWindowDevice>(desc);
    SdlWindowDevice& device = *owned;
    Window window(engine(), device);
    RenderSystem::Of(engine()).SetDevice(std::move(owned));

    auto click = [&](int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(device.window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
        window.PumpEvents();
        engine().Tick();
        Vector3 p = engine().input().mousePosition();
        return Vector2{p.x, p.y};
    };
    struct Case {
        int w, h;
        int x, y;         // a click in window pixels
        Vector2 screen;   // where it lands on the 720x1280 screen (origin bottom left), to half a window pixel
    };
    const Case cases[] = {
        {360, 640, 180, 320, {360, 640}},     // the same shape, half the size: no bars
        {1440, 1280, 720, 640, {360, 640}},   // wide: bars left and right, the centre stays
        {1440, 1280, 360, 0, {0, 1280}},      // the picture's top left corner
        {1440, 1280, 100, 640, {-260, 640}},  // in the left bar: off the screen, not clamped onto it
        {720, 1600, 360, 160, {360, 1280}},   // tall: bars above and below; the picture's top edge
        {720, 1600, 0, 1440, {0, 0}},         // its bottom left corner
        {400, 1000, 200, 144, {360, 1280}},   // a scale that floats cannot hold exactly
        {400, 1000, 0, 855, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " click " + std::to_string(c.x) + "," +
                     std::to_string(c.y));
        SDL_SetWindowSize(device.window(), c.w, c.h);
        window.PumpEvents();
        engine().Tick();  // the frame after a resize draws at the new size
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(SDL_GetRenderer(device.window()), &ow, &oh);
        ASSERT_EQ(ow, c.w);
        ASSERT_EQ(oh, c.h);
        Vector2 landed = click(c.x, c.y);
        const float halfPixel = 0.5f / std::min(c.w / 720.0f, c.h / 1280.0f);  // of the window, in screen units
        EXPECT_NEAR(landed.x, c.screen.x, halfPixel);
        EXPECT_NEAR(landed.y, c.screen.y, halfPixel);
    }
}

}  // namespace
}  // namespace vel
