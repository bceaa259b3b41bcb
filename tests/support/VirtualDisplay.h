/*
 * Starts an Xvfb process in the constructor, trying display numbers 121 to 159 until one comes up,
 * and ends it in the destructor. The constructor does not throw for a missing or failing server,
 * so a test has to check the public string before it opens a window.
 */
#pragma once
// An Xvfb server on a free display number for a test's lifetime, for tests that need a real
// window; `display` is empty when none could be started (no Xvfb, or it would not come up).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vel::test {

class VirtualDisplay {
public:
    VirtualDisplay(int width, int height) {
        namespace fs = std::filesystem;
        const char* xvfb = "/usr/bin/Xvfb";
        if (!fs::exists(xvfb)) return;
        for (int n = 121; n < 160 && display.empty(); ++n) {
            // A number counts as taken if either its socket or its lock file exists.
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            std::string number = ":" + std::to_string(n), screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            std::vector<std::string> args{xvfb, number, "-screen", "0", screen, "-nolisten", "tcp"};
            std::vector<char*> argv;
            // These pointers reach into the strings of args, so args must stay unchanged until the
            // spawn; the null added afterwards ends the list.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
            int spawned = posix_spawn(&pid_, xvfb, &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0) return;
            // The socket appearing means the server is up. 100 polls 50 ms apart give it about 5
            // seconds before this number is dropped for the next.
            for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) display = number;
            else Stop();
        }
    }
    ~VirtualDisplay() { Stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    std::string display;

private:
    void Stop() {
        // Clearing the pid below makes a repeated call a no-op, as when the destructor follows a
        // failed attempt.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    pid_t pid_ = 0;
};

}  // namespace vel::test
