/*
 * Runs the game from its command line to its exit status. RunGame parses the flags into
 * GameOptions, then Loop::Run builds the engine, its systems and either a window or a headless
 * set-up, shows the first view and ticks until a limit, a closed window, a quit request or a
 * failed view ends the run. After the loop it takes a screenshot that is still owed, notifies the
 * engine of the quit and turns the recorded errors into the status.
 */
#include "platform/app/GameLoop.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/app/Application.h"
#include "platform/app/Settings.h"
#include "platform/app/Window.h"
#include "platform/assets/AssetErrors.h"
#include "platform/assets/SceneManager.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RendererChoice.h"
#include "platform/render/SdlWindowDevice.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/AudioSystem.h"
#include "platform/scene/RenderSystem.h"
#include "platform/tween/TweenSystem.h"

namespace vel {
namespace {

// Used when neither --fps nor the game sets a rate.
constexpr int kDefaultFrameRate = 60;
constexpr const char* kStartScene = "Home";   // the start-up scene: title card, services, then the play scene
constexpr float kHeadlessGameSeconds = 10.0f;  // a headless run without --frames

// A variable that is set but empty counts as unset.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// The whole text must be the number, so "12x" fails for either kind. isfinite also turns away
// "inf", "nan" and values too large for the type; from_chars reports an integer out of range by
// itself.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        out = static_cast<T>(std::strtod(text.c_str(), &end));
        return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
    } else {
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size();
    }
}

// Shows the --view asset: "Scenes/Name" switches to that scene, anything else is a template.
bool ShowView(const std::string& view) {
    // 7 is the length of "Scenes/", so "Scenes/Home" loads "Home".
    if (view.starts_with("Scenes/")) return SceneManager::LoadScene(view.substr(7));
    return Instantiate(view) != nullptr;
}

bool IsPng(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    // Lower-cased so that ".PNG" is accepted too; the cast keeps negative char values away from
    // tolower.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// Drivers that open no window anyone can see: SDL falls back to them when DISPLAY is stale.
bool ShowsNothing(const char* driver) {
    std::string name = driver ? driver : "";
    return name.empty() || name == "offscreen" || name == "dummy" || name == "evdev";
}

// Used for error messages only: it names the variable along with its value, so the user sees which
// one to correct.
std::string DisplayName() {
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return std::string(name) + "=" + v;
    return "no display";
}

// Holds references only, so the options and hooks must outlive Run(). RunGame uses it as a
// temporary while both are still alive.
class Loop {
public:
    Loop(const GameOptions& options, const GameHooks& hooks) : options_(options), hooks_(hooks) {}

    int Run() {
        // A local copy, because a missing display can switch it on. Code below must test this and
        // not options_.headless.
        bool headless = options_.headless;
        if (!headless && !HasDisplay()) {
            std::puts("velmora: no display (DISPLAY and WAYLAND_DISPLAY are unset): running headless");
            headless = true;
        }
        EngineOptions eo;
        eo.headless = headless;
        eo.manualClock = headless;
        eo.dataDir = options_.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options_.dataDir);
        Engine engine(eo);
        if (!options_.assets.empty()) engine.AddAssetRoot(options_.assets, true);
        // Made before the first frame, so that their frame hooks run from the start.
        TweenSystem::Of(engine);
        AudioSystem& audio = AudioSystem::Of(engine);
        RenderSystem& render = RenderSystem::Of(engine);
        if (!options_.lang.empty()) Application::SetLanguageOverride(options_.lang);

        // Declared after the engine so that it is destroyed first, as it was built on a reference
        // to that engine.
        std::unique_ptr<Window> window;
        if (!headless) {
            // Failures of the device, the window or the mixer are caught here and not in RunGame,
            // so that the message can name the display and suggest --headless.
            try {
                WindowDesc desc = Window::DescForDisplay();
                desc.renderer = WindowRenderer();
                auto device = std::make_unique<SdlWindowDevice>(desc);
                // SDL reports a driver only after its video part has started, so this check has to
                // follow the creation of the device.
                if (const char* driver = SDL_GetCurrentVideoDriver(); ShowsNothing(driver)) {
                    std::fprintf(stderr,
                                 "velmora: no window can be shown (%s; SDL fell back to its '%s' video driver); "
                                 "fix the display or run with --headless\n",
                                 DisplayName().c_str(), driver ? driver : "?");
                    return 1;
                }
                // The window is built from *device before the pointer is moved to the render
                // system. The move changes the owner and not the object's address.
                window = std::make_unique<Window>(engine, *device);
                render.SetDevice(std::move(device));
                audio.OpenMixer();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "velmora: %s (%s); fix the display or run with --headless\n", e.what(),
                             DisplayName().c_str());
                return 1;
            }
        }
        // A headless run gets a device only when pictures are asked for.
        if (headless && (!options_.screenshot.empty() || options_.screenshotEvery > 0))
            render.SetDevice(std::make_unique<SoftwareDevice>());
        if (options_.screenshotEvery > 0 && !render.ScreenshotEvery(options_.screenshotEvery, options_.screenshotDir))
            return 1;

        // Both flags are shared by reference with the overlay below: the loop sets lastFrame
        // before a tick, and the overlay stores the result of the save. `saved` starts true so
        // that a run without a screenshot can end with status 0.
        bool saved = true;
        bool lastFrame = false;
        if (!options_.screenshot.empty())
            // Overlays draw before the frame is presented, the last moment its pixels can be read.
            render.AddOverlay(INT_MAX, [&](RenderContext& context) {
                if (lastFrame) saved = context.device().SavePng(options_.screenshot);
            });

        // Runs once the engine, its systems and the language override are in place, and before the
        // first view is loaded.
        if (hooks_.start) hooks_.start();
        int frames = options_.frames;
        const std::string shown = options_.view.empty() ? "Scenes/" + std::string(kStartScene) : options_.view;
        if (!ShowView(shown)) {
            std::fprintf(stderr, "velmora: cannot show %s (see the error above)\n", shown.c_str());
            return 1;
        }
        // A view without --frames gets a fixed frame count. That makes `frames` non-negative, so
        // the time limit below does not apply to it.
        if (headless && frames < 0 && !options_.view.empty()) frames = kHeadlessDefaultFrames;
        // Headless, the game runs a fixed stretch of game time; the autoplay bot ends its own run.
        const bool timed = headless && frames < 0 && !options_.autoplay;

        // The checks further down compare with these starting values and not with zero, because
        // the counters may already have risen.
        const std::size_t failuresBefore = AssetErrors::buildFailures();
        const std::size_t errorsBefore = AssetErrors::reported();
        int ran = 0;
        auto next = std::chrono::steady_clock::now();
        // A negative `frames` means no frame limit, and 0 runs no frame at all.
        while (frames < 0 || ran < frames) {
            // Tested before the tick, so the last frame may carry the run slightly past the limit.
            if (timed && engine.time().unscaledTime >= kHeadlessGameSeconds) break;
            if (window) {
                // paused() is asked again after the events are handled, since they can change it.
                // While paused there is no tick and `ran` stays put, so --frames counts only
                // frames that really ran.
                window->PumpEvents(window->paused() ? 100 : 0);
                if (window->closed()) break;
                if (window->paused()) continue;
            }
            // With --frames 3 this becomes true at ran == 2. Without a limit it stays false, and
            // the picture is taken after the loop.
            lastFrame = frames >= 0 && ran + 1 == frames;
            engine.Tick();
            ++ran;
            // Checked after the tick, so the frame that asked to quit is completed and counted.
            if (engine.quitRequested()) break;
            // A view is for checking assets: one that did not build ends the run.
            if (!options_.view.empty() && AssetErrors::buildFailures() > failuresBefore) break;
            // Only a windowed run is paced; a headless one ticks as fast as it can.
            if (window) next = SleepToBudget(next, options_.fps);
        }
        // How long the run lasted, for whoever scripts it (the --frames default depends on the mode).
        std::printf("velmora: ran %d frames, %.1f s of game time\n", ran, static_cast<double>(engine.time().unscaledTime));
        // lastFrame is still false when the loop broke off early, had no limit or ran zero frames.
        // If it is true, the overlay has had its turn and a second draw is not needed.
        if (!options_.screenshot.empty() && !lastFrame) {
            // Ended by the window or the game: draw once more to save what is on screen.
            lastFrame = true;
            render.RenderFrame();
        }
        // Comes after the extra draw, so the picture shows the game before its components react to
        // the quit.
        engine.NotifyQuit();
        if (!options_.screenshot.empty() && saved) std::printf("velmora: saved %s\n", options_.screenshot.c_str());
        // The first matching cause gives the message: a fatal error, then a view that did not
        // build, then assets that did not load. A screenshot that could not be saved only sets the
        // status.
        if (!engine.fatalError().empty()) {
            std::fprintf(stderr, "velmora: stopped: %s\n", engine.fatalError().c_str());
            return 1;
        }
        // Repeats the loop's test because that break carries no reason with it, and the loop may
        // also have ended in another way.
        if (!options_.view.empty() && AssetErrors::buildFailures() > failuresBefore) {
            std::fprintf(stderr, "velmora: %s did not build (see the error above)\n", options_.view.c_str());
            return 1;
        }
        if (!options_.view.empty() && AssetErrors::reported() > errorsBefore) {
            std::fprintf(stderr, "velmora: %s uses assets that cannot be loaded (see the errors above)\n",
                         options_.view.c_str());
            return 1;
        }
        return saved ? 0 : 1;
    }

private:
    // The flag, else the setting (whose choices Settings has checked, keeping "auto" for a bad one).
    RendererChoice WindowRenderer() const {
        std::string name = options_.renderer.empty() ? Settings::Current().GetString("renderer") : options_.renderer;
        // The parser has already refused unknown names from the flag, so the fallback to Auto can
        // only concern the setting.
        return RendererChoiceFromName(name).value_or(RendererChoice::Auto);
    }

    // Holds the frame rate the game asks for (or --fps); a late frame does not make the next ones hurry.
    static std::chrono::steady_clock::time_point SleepToBudget(std::chrono::steady_clock::time_point next, int fps) {
        if (fps == 0) return std::chrono::steady_clock::now();
        // The parser refuses negative values, so a negative fps means the flag was not given. The
        // game's own target then counts, and after that the default.
        int rate = fps > 0 ? fps : Application::targetFrameRate();
        if (rate <= 0) rate = kDefaultFrameRate;
        // Whole microseconds: 60 frames a second give 16666.
        next += std::chrono::microseconds(1000000 / rate);
        auto now = std::chrono::steady_clock::now();
        // If a frame takes 50 ms at 60 fps, its deadline has passed by about 33 ms. `next` moves
        // up to now, so the following frame gets its full 16.7 ms.
        if (next > now) std::this_thread::sleep_until(next);
        else next = now;
        return next;
    }

    const GameOptions& options_;
    const GameHooks& hooks_;
};

}  // namespace

// The text is a fmt format string whose one placeholder is the frame count, so a literal brace
// added to it must be doubled.
std::string GameUsage() {
    return fmt::format(
        "usage: velmora [flags]\n"
        "  --headless                 no window, no audio device, manual clock\n"
        "  --frames N                 stop after N frames (headless default: 10 s of game time, with\n"
        "                             --autoplay until the bot ends the run; with --view {} frames)\n"
        "  --screenshot PATH.png      write the last frame as PNG\n"
        "  --screenshot-every S DIR   write a frame every S seconds of real time into DIR\n"
        "  --data-dir DIR             player data folder (default $XDG_DATA_HOME/velmora)\n"
        "  --lang NAME                interface language of this run, not stored: a text folder\n"
        "                             (en es fr id ja ko pt ru th vi zhcn zhtw) or a tag (zh-TW, pt_BR)\n"
        "  --view PATH                show a template (Prefabs/Demo) or a scene (Scenes/ModePlay);\n"
        "                             a view that does not build ends the run with status 1\n"
        "  --assets DIR               look for assets in DIR before the game's own (to try a level's files)\n"
        "  --renderer NAME            the window's renderer: auto (accelerated unless the GL driver\n"
        "                             rasterises on the CPU), accelerated or software; default: the\n"
        "                             \"renderer\" setting\n"
        "  --fps N                    the window's frame cap (0: unthrottled; default: the game's rate)\n"
        "  --autoplay                 a bot plays the levels through the same input as a player;\n"
        "                             headless, the run lasts until the bot ends it\n"
        "  --help                     this text\n"
        "In the window: F11 toggles fullscreen, Ctrl+Q or closing the window quits.\n"
        "Without --view the game starts as a player meets it: the title card, then the play scene.\n",
        kHeadlessDefaultFrames);
}

// Stops at the first bad flag with `error` filled in. A repeated flag overwrites the earlier
// value, and --help does not end the parsing, so a bad flag after it is still an error.
std::optional<GameOptions> ParseGameOptions(const std::vector<std::string>& args, std::string& error,
                                            const GameHooks& hooks) {
    GameOptions o;
    // Starts at 1 because args[0] is the program name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps `i` onto the value, so the outer loop does not read it as a flag. The next
        // argument is taken whatever it looks like: in "--screenshot --headless" the second word
        // is the path, which IsPng then refuses.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--frames") {
            auto v = value("a number of frames");
            if (!v) return std::nullopt;
            if (!ParseNumber(*v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number of frames, 0 or more, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            auto v = value("a PNG path");
            if (!v) return std::nullopt;
            if (!IsPng(*v)) {
                error = "--screenshot writes PNG only: give a path ending in .png, not '" + *v + "'";
                return std::nullopt;
            }
            o.screenshot = *v;
        } else if (a == "--screenshot-every") {
            auto s = value("seconds and a folder");
            if (!s) return std::nullopt;
            if (!ParseNumber(*s, o.screenshotEvery) || o.screenshotEvery <= 0) {
                error = "--screenshot-every needs seconds above 0, not '" + *s + "'";
                return std::nullopt;
            }
            // A second call takes the second value: "--screenshot-every 2 shots" reads 2 seconds
            // and then the folder "shots".
            auto d = value("a folder after the seconds");
            if (!d) return std::nullopt;
            o.screenshotDir = *d;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            // Empty would mean the default folder: a script's unset variable must not reach the player's save.
            if (v->empty()) {
                error = "--data-dir needs a folder, not an empty path";
                return std::nullopt;
            }
            o.dataDir = *v;
        } else if (a == "--lang") {
            auto v = value("a language name");
            if (!v) return std::nullopt;
            // Without the hook each non-empty name is accepted. An empty name is refused in both
            // cases, with the hook's own reason if it gives one.
            if (std::string refusal = hooks.languageRefusal ? hooks.languageRefusal(*v) : std::string();
                !refusal.empty() || v->empty()) {
                error = "--lang: " + (refusal.empty() ? std::string("needs a language name") : refusal);
                return std::nullopt;
            }
            o.lang = *v;
        } else if (a == "--assets") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            std::error_code ec;
            // The error_code overload returns false for a path that cannot be examined, where the
            // other overload would throw.
            if (!std::filesystem::is_directory(*v, ec)) {
                error = "--assets needs a folder that exists, not '" + *v + "'";
                return std::nullopt;
            }
            o.assets = *v;
        } else if (a == "--renderer") {
            auto v = value("auto, accelerated or software");
            if (!v) return std::nullopt;
            if (!RendererChoiceFromName(*v)) {
                error = "--renderer needs " + std::string(RendererChoiceNames()) + ", not '" + *v + "'";
                return std::nullopt;
            }
            o.renderer = *v;
        } else if (a == "--fps") {
            auto v = value("frames a second");
            if (!v) return std::nullopt;
            // The upper limit of 1000 keeps the frame budget in SleepToBudget at 1000 microseconds
            // or more.
            if (!ParseNumber(*v, o.fps) || o.fps < 0 || o.fps > 1000) {
                error = "--fps needs a whole number of frames a second from 0 (unthrottled) to 1000, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--view") {
            auto v = value("a template or scene path");
            if (!v) return std::nullopt;
            // Not checked here: whether the view exists shows only when Run() loads it.
            o.view = *v;
        } else {
            error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

// With HOME=/home/user and no XDG_DATA_HOME this gives /home/user/.local/share/velmora. A variable
// set to nothing is passed over, and the path is empty when neither helps.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velmora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "velmora";
    return {};
}

// Status 2 stands for bad arguments, 1 for a run that failed and 0 for success or --help. The
// usage text goes to stderr after an error and to stdout when it was asked for.
int RunGame(const std::vector<std::string>& args, const GameHooks& hooks) {
    std::string error;
    auto options = ParseGameOptions(args, error, hooks);
    if (!options) {
        std::fprintf(stderr, "velmora: %s\n%s", error.c_str(), GameUsage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(GameUsage().c_str(), stdout);
        return 0;
    }
    // Catches what Run() does not handle itself, such as an exception from building the engine, so
    // that it ends in a message and a status.
    try {
        return Loop(*options, hooks).Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora: %s\n", e.what());
        return 1;
    }
}

int RunGame(int argc, char** argv, const GameHooks& hooks) {
    // The program name stays in the list, as the parser skips the first entry.
    return RunGame(std::vector<std::string>(argv, argv + argc), hooks);
}

}  // namespace vel
