// The window on a 1920x1080 screen (a virtual X display): the whole 9:16 picture stays on it.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// An Xvfb server on a free display number for the test's lifetime; `display` is empty when none
/// could be started (no Xvfb on the machine, or it would not come up).
class VirtualDisplay {
public:
    VirtualDisplay(int width, int height) {
        const char* xvfb = "/usr/bin/Xvfb";
        if (!fs::exists(xvfb)) return;
        for (int n = 91; n < 120 && display.empty(); ++n) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            std::string number = ":" + std::to_string(n), screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            std::vector<std::string> args{xvfb, number, "-screen", "0", screen, "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            int spawned = posix_spawn(&pid_, xvfb, &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) return;
            for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) display = number;
            else Stop();
        }
    }
    ~VirtualDisplay() { Stop(); }
    std::string display;

private:
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    pid_t pid_ = 0;
};

TEST(WindowDisplayTest, TheWholePortraitPictureFitsA1920x1080Screen) {
    VirtualDisplay screen(1920, 1080);
    if (screen.display.empty()) GTEST_SKIP() << "no virtual X display (Xvfb) could be started";

    char pattern[] = "/tmp/velmora-window-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    const fs::path err = dir / "stderr";
    std::vector<std::string> args{(fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora").string(),
                                  "--data-dir", (dir / "data").string(), "--view", "Prefabs/Demo", "--frames", "20"};
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("SDL_VIDEODRIVER=") && !std::string(*e).starts_with("DISPLAY=") &&
            !std::string(*e).starts_with("WAYLAND_DISPLAY="))
            vars.push_back(*e);
    vars.push_back("DISPLAY=" + screen.display);
    vars.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    // A server just started may refuse its first clients on a busy machine; SDL then falls back to
    // a driver that shows nothing, which the game refuses. Ask again a few times.
    std::string log;
    int status = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        waitpid(pid, &status, 0);
        std::ifstream in(err);
        log.assign(std::istreambuf_iterator<char>(in), {});
        if (log.find("no window can be shown") == std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;

    // What SDL reports of the window, as the game logs it.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(window: (\d+)x(\d+) at (-?\d+),(-?\d+) in the display's usable area (\d+)x(\d+) at (-?\d+),(-?\d+))")))
        << log;
    const int w = std::stoi(m[1]), h = std::stoi(m[2]), x = std::stoi(m[3]), y = std::stoi(m[4]);
    const int uw = std::stoi(m[5]), uh = std::stoi(m[6]), ux = std::stoi(m[7]), uy = std::stoi(m[8]);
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

}  // namespace
