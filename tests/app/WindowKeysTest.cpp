// The window's own keys as the game loop meets them: key events go into SDL's queue and the
// window pumps them. F11 toggles fullscreen and Ctrl+Q quits without reaching the game; every
// other key (Escape for the game's panels, a plain Q) reaches the game's input.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "VirtualDisplay.h"
#include "platform/app/Window.h"
#include "platform/render/SdlWindowDevice.h"
#include "support/EngineFixture.h"

namespace vel {
namespace {

struct Press {
    SDL_Keycode key;
    Uint16 modifiers = KMOD_NONE;
    bool repeat = false;  // the key held down: SDL repeats the press
};

/// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

class WindowKeysTest : public test::EngineTest {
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
void WindowKeysTest::PlayTheTable(int screenWidth, int screenHeight) {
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

TEST_F(WindowKeysTest, F11TogglesFullscreenCtrlQQuitsAndOtherKeysReachTheGame) {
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

}  // namespace
}  // namespace vel
