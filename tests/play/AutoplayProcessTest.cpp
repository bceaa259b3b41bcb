// `velmora --headless --autoplay` itself, in a child process from a fresh data folder: the title
// card, then two passes of the story, and the process ends by itself with status 0, leaving the
// record and the analytics sink as a player's two passes would.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "frame/UtilityGame.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/prefs/ProtectedPrefStore.h"
#include "support/EngineFixture.h"

extern char** environ;

namespace play_test {
namespace {

namespace fs = std::filesystem;

// The program is expected one folder above the test binary's own: a test at build/tests/x gives
// build/velmora.
fs::path Executable() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora"; }

/// Runs velmora with `flags`, its output into `output`; the exit status, or -1 when it had to be
/// killed after `limit`.
int RunVelmora(std::vector<std::string> flags, const fs::path& output, std::chrono::seconds limit) {
    // The path goes in before `argv` is built, because `argv` points into these strings and an
    // insertion would move them.
    flags.insert(flags.begin(), Executable().string());
    std::vector<char*> argv;
    for (std::string& a : flags) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in order, so stderr joins the file already opened as stdout. Sharing one
    // open file keeps the two streams from overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // A failed start also gives -1, as does a child ended by a signal below, so 0 can only mean a
    // normal exit.
    if (!spawned) return -1;
    for (auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child still runs, which keeps the loop polling
        // until the deadline.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // The killed child still has to be waited for, or it would stay behind as a zombie.
    waitpid(pid, nullptr, 0);
    return -1;
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa". The needle must not be empty,
// since the search would then never move on.
std::size_t Count(const std::string& text, std::string_view needle) {
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

class AutoplayProcessTest : public vel::test::EngineTest {
protected:
    AutoplayProcessTest() : dir_(fs::temp_directory_path() / ("velmora-autoplay-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_);
    }
    // Runs after a failed ASSERT too, since that only returns from the test body.
    ~AutoplayProcessTest() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(AutoplayProcessTest, TheHeadlessAutoplayRunPlaysTheStoryTwiceAndEndsWithStatusZero) {
    const fs::path data = dir_ / "data", output = dir_ / "out.txt";
    // The data folder is only named here, not created, so the run starts with no record. The store
    // and the sink are opened after the child has exited.
    ASSERT_EQ(RunVelmora({"--headless", "--autoplay", "--data-dir", data.string()}, output, std::chrono::seconds(240)), 0);
    std::stringstream read;
    read << std::ifstream(output).rdbuf();
    const std::string log = read.str();
    EXPECT_EQ(Count(log, "autoplay: level 1 opens for the third time"), 1u) << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    EXPECT_EQ(Count(log, "trying again"), 0u);
    EXPECT_EQ(Count(log, "rating: not now"), 5u);

    vel::ProtectedPrefStore store(data);
    std::optional<DataCreatePlayer> record = UtilityGame::ParseDataCreatePlayer(store.GetString(UtilityGame::kRecordKey));
    ASSERT_TRUE(record);
    // Two passes of 12 levels and the opening that ends the run make 25, and that last one is
    // level 1 again.
    EXPECT_EQ(record->countLevel, 25);
    EXPECT_EQ(record->currentLevel, 1);

    vel::AnalyticsLog sink(vel::AnalyticsFilePath(data));
    std::vector<std::string> sessions = sink.Sessions();
    // An ASSERT, because `sessions[0]` is read below.
    ASSERT_EQ(sessions.size(), 1u);
    std::vector<std::string> expected, won;
    for (int pass = 0; pass < 2; ++pass)
        for (int level = 1; level <= 12; ++level) expected.push_back(fmt::format("{:02}", level));
    for (const auto& e : sink.Events(sessions[0], "level_win")) {
        const vel::AnalyticsValue* id = e.Parameter("level_id");
        // A missing or non-text id becomes "?", so it shows up as a mismatch in the list instead
        // of throwing.
        won.push_back(id && std::holds_alternative<std::string>(*id) ? std::get<std::string>(*id) : "?");
    }
    EXPECT_EQ(won, expected);
}

}  // namespace
}  // namespace play_test
