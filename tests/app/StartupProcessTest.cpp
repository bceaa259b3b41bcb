// The velmora executable as a player runs it, in child processes: the default headless run
// starts the game from its title card, and a kill at any moment loses nothing saved.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "frame/UtilityGame.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/render/PngFile.h"
#include "platform/core/Engine.h"
#include "platform/prefs/ProtectedPrefStore.h"
#include "resources/TypeResourcesValue.h"
#include "support/EngineFixture.h"
#include "support/ScopedEnv.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

fs::path Executable() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora"; }

/// A velmora child process with its output in a file; killed if it is still running at the end.
class Child {
public:
    Child(const std::vector<std::string>& flags, const fs::path& output) {
        std::vector<std::string> args{Executable().string()};
        args.insert(args.end(), flags.begin(), flags.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // The test main's environment goes along: dummy drivers, time endpoints on this machine.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    /// The exit code once the child ends by itself within `limit`; -1 when it did not.
    int Wait(std::chrono::seconds limit) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(10ms);
        }
        return -1;
    }
    /// True while the child has not ended by itself.
    bool Running() {
        if (exited_) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
        exited_ = true;
        return false;
    }
    void Kill() {
        if (exited_) return;  // reaped: its pid may belong to another process now
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        exited_ = true;
    }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

/// The coins the record holds.
std::int64_t Coins(const DataCreatePlayer& record) {
    for (const auto& r : record.inventoryNew.resources)
        if (r.type == TypeResources::Resources && r.idItem == static_cast<std::int32_t>(TypeResourcesValue::Gold)) return r.Value();
    return 0;
}

using vel::test::ScopedEnv;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Share (0..1) of the pixels within `half` of a screen point (reference pixels, origin bottom
/// left) that are within `tolerance` of `colour` in every channel.
double Share(const vel::PixelBuffer& image, float x, float y, int half, vel::Rgba8 colour, int tolerance = 32) {
    int all = 0, near = 0;
    const int row = image.height() - static_cast<int>(y), column = static_cast<int>(x);
    for (int j = row - half; j <= row + half; ++j)
        for (int i = column - half; i <= column + half; ++i) {
            if (i < 0 || j < 0 || i >= image.width() || j >= image.height()) continue;
            vel::Rgba8 p = image.at(i, j);
            ++all;
            if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance)
                ++near;
        }
    return all ? static_cast<double>(near) / all : 0;
}

class StartupProcessTest : public vel::test::EngineTest {
protected:
    StartupProcessTest() : dir_(fs::temp_directory_path() / ("velmora-child-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_);
    }
    ~StartupProcessTest() override { fs::remove_all(dir_); }

    fs::path data() const { return dir_ / "data"; }
    /// The player record the data folder holds now; nothing before the game has made its key.
    std::optional<DataCreatePlayer> Stored() const {
        if (!fs::exists(data() / "protected.key") || !fs::exists(data() / "protected.sqlite")) return std::nullopt;
        vel::ProtectedPrefStore store(data());
        std::string text = store.GetString(UtilityGame::kRecordKey);
        if (text.empty()) return std::nullopt;
        return UtilityGame::ParseDataCreatePlayer(text);
    }
    /// The level_id of the first level_start of the data folder's last session; empty when none.
    std::string FirstLevelStartOfLastSession() const {
        vel::AnalyticsLog sink(data() / std::string(vel::kAnalyticsFileName));
        std::vector<std::string> sessions = sink.Sessions();
        if (sessions.empty()) return {};
        for (const auto& row : sink.Events(sessions.back(), "level_start"))
            if (const vel::AnalyticsValue* v = row.Parameter("level_id"); v && std::holds_alternative<std::string>(*v))
                return std::get<std::string>(*v);
        return {};
    }
    bool PollUntil(const std::function<bool()>& done, std::chrono::seconds limit) const {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    fs::path dir_;
};

TEST_F(StartupProcessTest, TheDefaultHeadlessRunStartsTheGameAndEndsAfterTenSecondsOfGameTime) {
    fs::path shots = dir_ / "shots";
    Child child({"--headless", "--data-dir", data().string(), "--screenshot-every", "3", shots.string()}, dir_ / "out.txt");
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.Wait(120s), 0) << Read(dir_ / "out.txt");
    std::string out = Read(dir_ / "out.txt");
    EXPECT_EQ(out.find("not built yet: showing an empty scene"), std::string::npos) << out;
    // A picture every 3 s of game time: at 0, 3, 6 and 9 s, and the run ends before 12 s.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(fs::exists(shots / ("frame_0000" + std::to_string(i) + ".png"))) << i;
    EXPECT_FALSE(fs::exists(shots / "frame_00004.png"));
    // The player record exists only because the start-up scene loaded and stamped it.
    auto record = Stored();
    ASSERT_TRUE(record);
    EXPECT_GT(record->createdTimestamp, 0);
    EXPECT_FALSE(record->lastTimeLogin.IsUnset());
    EXPECT_GE(record->testSegment, 1001);
    // The first frame drawn is the title card.
    fs::copy_file(shots / "frame_00000.png", vel::test::OutputPath("startup-title-card.png"),
                  fs::copy_options::overwrite_existing);
    std::string error;
    auto card = vel::LoadPngFile((shots / "frame_00000.png").string(), error);
    ASSERT_TRUE(card) << error;
    EXPECT_GT(Share(*card, 360, 1090, 60, {0xff, 0xf4, 0xea, 0xff}), 0.15) << "no wordmark";
    EXPECT_GT(Share(*card, 250, 742, 8, {0xff, 0xd6, 0xb2, 0xff}, 40), 0.9) << "no moon";
    EXPECT_GT(Share(*card, 360, 629, 8, {0x2a, 0x17, 0x33, 0xff}), 0.9) << "no silhouette";
    EXPECT_GT(Share(*card, 360, 129, 4, {0xff, 0xff, 0xff, 0xff}, 60), 0.2) << "no loading mark";
    EXPECT_GT(Share(*card, 360, 1260, 8, {0x2b, 0x1d, 0x52, 0xff}, 24), 0.9) << "no night sky at the top";
}

TEST_F(StartupProcessTest, ANewPlayerKilledRightAfterStartUpKeepsItsCreationTime) {
    std::int64_t created = 0;
    {
        Child child({"--headless", "--data-dir", data().string()}, dir_ / "first.txt");
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(PollUntil([&] {
            auto r = Stored();
            return r && r->createdTimestamp > 0;
        }, 60s)) << Read(dir_ / "first.txt");
        child.Kill();
        created = Stored()->createdTimestamp;
    }
    std::this_thread::sleep_for(1100ms);  // a later second: a second stamp would show
    Child again({"--headless", "--data-dir", data().string(), "--frames", "10"}, dir_ / "second.txt");
    ASSERT_EQ(again.Wait(60s), 0) << Read(dir_ / "second.txt");
    EXPECT_EQ(Stored()->createdTimestamp, created);
}

TEST_F(StartupProcessTest, AGameKilledAfterALevelsRewardRestartsWithItsLevelAndCoinsAsSaved) {
    // The analytics check answers at once, so that a short second run reaches the sink.
    ScopedEnv quickAnalytics("VELMORA_ANALYTICS_DEPENDENCY_DELAY_SECONDS", "0");
    std::optional<DataCreatePlayer> atKill;
    {
        Child child({"--headless", "--autoplay", "--data-dir", data().string()}, dir_ / "first.txt");
        ASSERT_TRUE(child.started());
        std::int64_t startCoins = -1;
        ASSERT_TRUE(PollUntil([&] {
            auto r = Stored();
            if (r && startCoins < 0) startCoins = Coins(*r);
            // Level 1 won and its reward paid: both are on disk.
            return r && startCoins >= 0 && r->currentLevel >= 2 && Coins(*r) > startCoins;
        }, 180s)) << Read(dir_ / "first.txt");
        ASSERT_TRUE(child.Running()) << "the game ended by itself before the kill\n" << Read(dir_ / "first.txt");
        child.Kill();
        atKill = Stored();
        ASSERT_TRUE(atKill);
        EXPECT_NE(Read(dir_ / "first.txt").find("autoplay: level 1 won"), std::string::npos);
    }
    Child again({"--headless", "--data-dir", data().string(), "--frames", "30"}, dir_ / "second.txt");
    ASSERT_EQ(again.Wait(60s), 0) << Read(dir_ / "second.txt");
    auto after = Stored();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->currentLevel, atKill->currentLevel);
    EXPECT_EQ(Coins(*after), Coins(*atKill));
    EXPECT_EQ(after->createdTimestamp, atKill->createdTimestamp);
    char level[8];
    std::snprintf(level, sizeof level, "%02d", atKill->currentLevel);
    EXPECT_EQ(FirstLevelStartOfLastSession(), level) << Read(dir_ / "second.txt");
}

}  // namespace
