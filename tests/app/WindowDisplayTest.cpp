// The game's window on a 1920x1080 screen (a virtual X display): the whole 9:16 picture stays on
// it, and keys pressed on the server's own keyboard reach the running game.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "VirtualDisplay.h"
#include "XServerClient.h"
#include "platform/render/PngFile.h"
#include "support/EngineFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::XServerClient;
using vel::test::VirtualDisplay;

/// What SDL reports of the window, as the game logs it.
struct WindowPlace {
    int w = 0, h = 0, x = 0, y = 0;   // the window
    int uw = 0, uh = 0, ux = 0, uy = 0;  // the display's usable area
};

std::optional<WindowPlace> PlaceIn(const std::string& log) {
    std::smatch m;
    if (!std::regex_search(log, m, std::regex(R"(window: (\d+)x(\d+) at (-?\d+),(-?\d+) in the display's usable area (\d+)x(\d+) at (-?\d+),(-?\d+))")))
        return std::nullopt;
    return WindowPlace{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                       std::stoi(m[5]), std::stoi(m[6]), std::stoi(m[7]), std::stoi(m[8])};
}

/// The velmora executable in a window on `display`, with its own data folder and its error
/// output in a file; killed at the end if it is still running.
class WindowedGame {
public:
    WindowedGame(const std::string& display, std::vector<std::string> flags) {
        char pattern[] = "/tmp/velmora-window-XXXXXX";
        dir_ = mkdtemp(pattern);
        std::vector<std::string> args{(fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora").string(),
                                      "--data-dir", (dir_ / "data").string()};
        args.insert(args.end(), flags.begin(), flags.end());
        for (char** e = environ; *e; ++e)
            if (!std::string(*e).starts_with("SDL_VIDEODRIVER=") && !std::string(*e).starts_with("DISPLAY=") &&
                !std::string(*e).starts_with("WAYLAND_DISPLAY="))
                vars_.push_back(*e);
        vars_.push_back("DISPLAY=" + display);
        vars_.push_back("SDL_AUDIODRIVER=dummy");
        args_ = std::move(args);
    }
    ~WindowedGame() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(dir_);
    }

    /// Starts the game. A server just started may refuse its first clients on a busy machine; SDL
    /// then falls back to a driver that shows nothing, which the game refuses: it asks again a few
    /// times. False when no attempt got a window.
    bool Start() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Spawn();
            std::optional<int> status;
            while (!(status = Exited()) && !PlaceIn(Log())) std::this_thread::sleep_for(20ms);
            if (!status) return true;  // the window is up
            if (Log().find("no window can be shown") == std::string::npos) {
                status_ = status;
                return false;
            }
            std::this_thread::sleep_for(1s);
        }
        return false;
    }
    /// The exit status once the game has ended; nullopt while it runs.
    std::optional<int> Exited() {
        if (status_) return status_;
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
        pid_ = 0;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
    }
    /// Waits up to `limit` for the game to end by itself.
    std::optional<int> Wait(std::chrono::seconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!Exited() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
        return Exited();
    }
    std::string Log() const {
        std::ifstream in(dir_ / "stderr");
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    void Spawn() {
        std::vector<char*> argv, envp;
        for (auto& a : args_) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& v : vars_) envp.push_back(v.data());
        envp.push_back(nullptr);
        const fs::path err = dir_ / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        status_.reset();
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = 0;
            status_ = 127;
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    fs::path dir_;
    std::vector<std::string> args_, vars_;
    pid_t pid_ = 0;
    std::optional<int> status_;
};

bool PollUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

TEST(WindowDisplayTest, TheWholePortraitPictureFitsA1920x1080Screen) {
    VirtualDisplay screen(1920, 1080);
    if (screen.display.empty()) GTEST_SKIP() << "no virtual X display (Xvfb) could be started";
    WindowedGame game(screen.display, {"--view", "Prefabs/Demo", "--frames", "20"});
    ASSERT_TRUE(game.Start()) << game.Log();
    ASSERT_EQ(game.Wait(60s), 0) << game.Log();

    auto place = PlaceIn(game.Log());
    ASSERT_TRUE(place) << game.Log();
    const auto [w, h, x, y, uw, uh, ux, uy] = *place;
    EXPECT_EQ(uw, 1920);
    EXPECT_EQ(uh, 1080);
    EXPECT_GE(x, ux);
    EXPECT_GE(y, uy);
    EXPECT_LE(x + w, ux + uw);
    EXPECT_LE(y + h, uy + uh);
    EXPECT_NEAR(static_cast<double>(w) / h, 9.0 / 16.0, 0.005) << w << "x" << h;
    EXPECT_GE(h, 1000) << "as large as the screen allows";
    EXPECT_NEAR(x + w / 2, ux + uw / 2, 2) << "centred";
}

TEST(WindowDisplayTest, FromTheKeyboardF11TogglesFullscreenEscapeStaysWithTheGameAndCtrlQQuits) {
    VirtualDisplay screen(1920, 1080);
    if (screen.display.empty()) GTEST_SKIP() << "no virtual X display (Xvfb) could be started";
    XServerClient keyboard(screen.display);  // the server's keyboard, mouse and screen
    if (!keyboard.ready()) GTEST_SKIP() << keyboard.error();
    constexpr unsigned long kF11 = 0xffc8, kEscape = 0xff1b, kControlL = 0xffe3, kQ = 0x71;  // X key symbols

    // No --frames: only the player ends this run.
    WindowedGame game(screen.display, {"--view", "Prefabs/Demo"});
    ASSERT_TRUE(game.Start()) << game.Log();
    const WindowPlace place = *PlaceIn(game.Log());
    auto shown = [&] {
        for (auto size : keyboard.TopLevelSizes())
            if (size.w == place.w && size.h == place.h) return true;
        return false;
    };
    ASSERT_TRUE(PollUntil(shown, 20s)) << "the window never appeared\n" << game.Log();
    keyboard.MovePointer(place.x + place.w / 2, place.y + place.h / 2);

    // The whole screen, for a person to look at: the portrait picture, centred, nothing cut off.
    vel::PixelBuffer picture;
    auto distinct = [&](int x0, int x1) {
        std::vector<vel::Rgba8> seen;
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = x0; x < x1; x += 7)
                if (std::find(seen.begin(), seen.end(), picture.at(x, y)) == seen.end()) seen.push_back(picture.at(x, y));
        return seen.size();
    };
    // A busy machine may take a while to present the first frames.
    EXPECT_TRUE(PollUntil([&] {
        picture = keyboard.Capture();
        return !picture.empty() && distinct(place.x, place.x + place.w) > 20;
    }, 30s)) << "the game drew nothing in its window\n" << game.Log();
    std::string error;
    EXPECT_TRUE(vel::SavePngFile(vel::test::OutputPath("window-on-1920x1080.png").string(), picture, error)) << error;

    // With no window manager on the server nothing resizes a fullscreen window, so the game's
    // word is read here; WindowKeysTest reads SDL's size of it.
    keyboard.Chord({kF11});
    EXPECT_TRUE(PollUntil([&] { return game.Log().find("window: fullscreen\n") != std::string::npos; }, 20s))
        << "F11 did not reach the window\n" << game.Log();
    keyboard.Chord({kF11});
    EXPECT_TRUE(PollUntil([&] { return game.Log().find("window: windowed\n") != std::string::npos; }, 20s))
        << "the second F11 did not leave fullscreen\n" << game.Log();

    keyboard.Chord({kEscape});
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(game.Exited()) << "Escape belongs to the game's panels, not to the window\n" << game.Log();

    keyboard.Chord({kControlL, kQ});
    EXPECT_EQ(game.Wait(30s), 0) << "Ctrl+Q did not end the game\n" << game.Log();
}

}  // namespace
