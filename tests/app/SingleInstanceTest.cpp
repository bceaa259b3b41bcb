// Two games on one data folder: the second one leaves at once, says why, and touches nothing;
// the lock goes with its process, even a killed one.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/app/DataFolderLock.h"

namespace fs = std::filesystem;

namespace {

fs::path Velmora() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora"; }

// Starts velmora with `flags`, its stderr into `errFile`.
pid_t Spawn(const std::vector<std::string>& flags, const fs::path& errFile) {
    pid_t child = fork();
    if (child != 0) return child;
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int null = open("/dev/null", O_WRONLY);
    dup2(err, 2);
    dup2(null, 1);
    std::vector<std::string> all = {Velmora().string(), "--headless"};
    all.insert(all.end(), flags.begin(), flags.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execv(argv[0], argv.data());
    _exit(127);
}

int Wait(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// /proc/locks lines read "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF".
bool HoldsAFileLock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream words(line);
        std::string n, kind, advisory, mode, owner;
        words >> n >> kind >> advisory >> mode >> owner;
        if (kind == "FLOCK" && mode == "WRITE" && owner == std::to_string(pid)) return true;
    }
    return false;
}

// Every file of the folder with its bytes and time of change.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        auto changed = entry.last_write_time().time_since_epoch().count();
        files[entry.path().lexically_relative(folder).string()] = std::to_string(changed) + ":" + ReadAll(entry.path());
    }
    return files;
}

TEST(SingleInstance, ASecondGameOnTheSameDataFolderLeavesAndChangesNothing) {
    ASSERT_TRUE(fs::exists(Velmora())) << Velmora();
    const fs::path dir = fs::temp_directory_path() / ("velmora-twice-" + std::to_string(std::random_device{}()));
    const fs::path data = dir / "data";
    fs::create_directories(dir);

    pid_t first = Spawn({"--data-dir", data.string(), "--frames", "100000000"}, dir / "first.err");
    ASSERT_GT(first, 0);
    // Once it holds the folder (seen in the system's lock table, without touching the lock), let
    // it start up and save, then hold it still so that only the second game could change files.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!HoldsAFileLock(first)) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first game never took the folder";
        ASSERT_EQ(waitpid(first, nullptr, WNOHANG), 0) << ReadAll(dir / "first.err");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_FALSE(vel::DataFolderLock(data).held()) << "the first game holds the folder";
    kill(first, SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto before = Snapshot(data);

    pid_t second = Spawn({"--data-dir", data.string(), "--frames", "30"}, dir / "second.err");
    EXPECT_NE(Wait(second), 0);
    EXPECT_NE(ReadAll(dir / "second.err").find("Velmora is already running with this data folder"), std::string::npos)
        << ReadAll(dir / "second.err");
    EXPECT_EQ(Snapshot(data), before) << "the second game changed the folder";

    // Killed, the first game leaves no lock behind: the next start plays.
    kill(first, SIGKILL);
    Wait(first);
    pid_t third = Spawn({"--data-dir", data.string(), "--frames", "30"}, dir / "third.err");
    EXPECT_EQ(Wait(third), 0) << ReadAll(dir / "third.err");
    fs::remove_all(dir);
}

}  // namespace
