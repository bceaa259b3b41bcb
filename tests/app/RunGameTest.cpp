/*
 * Tests the game's entry point inside the test process, along with the flag parser and the
 * window's coordinate and key mapping. The fixture gives each run a data folder inside a scratch
 * directory, and the run tests judge the result by return code, files written or captured log. The
 * parser and mapping tests call their functions directly and start no game.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/app/GameLoop.h"
#include "platform/app/Window.h"
#include "platform/core/Log.h"

namespace vel {
namespace {

class RunGameTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
    RunGameTest() : dir_(std::filesystem::temp_directory_path() / ("velmora-run-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~RunGameTest() override { std::filesystem::remove_all(dir_); }
    int Run(std::vector<std::string> flags) {
        // The program name goes first because the option list is laid out like argv, with the
        // test's own flags after the common ones.
        flags.insert(flags.begin(), {"velmora", "--headless", "--data-dir", (dir_ / "data").string()});
        return RunGame(flags);
    }
    std::filesystem::path dir_;
};

TEST_F(RunGameTest, RunsHeadlessForTheFramesAsked) { EXPECT_EQ(Run({"--frames", "30"}), 0); }

TEST_F(RunGameTest, WritesTheLastFrameAsAPortraitPng) {
    auto png = dir_ / "shot.png";
    ASSERT_EQ(Run({"--frames", "3", "--screenshot", png.string()}), 0);
    std::ifstream in(png, std::ios::binary);
    // A PNG opens with an 8-byte signature, then a 4-byte chunk length and the 4-byte type IHDR,
    // so width sits at byte 16 and height at byte 20. A file shorter than 24 bytes fails the
    // stream check below.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    ASSERT_TRUE(in) << png;
    EXPECT_EQ(header[1], 'P');
    // PNG stores numbers with the high byte first: 720 arrives as 0, 0, 2, 208, and 2 * 256 + 208
    // = 720.
    auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    EXPECT_EQ(be32(16), 720);
    EXPECT_EQ(be32(20), 1280);
}

TEST_F(RunGameTest, ScreenshotsEveryIntervalIntoAFolder) {
    auto shots = dir_ / "shots";
    ASSERT_EQ(Run({"--frames", "60", "--screenshot-every", "0.5", shots.string()}), 0);
    EXPECT_TRUE(std::filesystem::exists(shots / "frame_00000.png"));
    EXPECT_TRUE(std::filesystem::exists(shots / "frame_00001.png"));
}

TEST_F(RunGameTest, AMissingViewFails) {
    // Captures the log so the test can check that the failure names the missing template, not just
    // that the code is 1.
    ScopedLogCapture log;
    EXPECT_EQ(Run({"--view", "Prefabs/NoSuchThing"}), 1);
    EXPECT_TRUE(log.Contains("NoSuchThing"));
}

// One call mixes flags with one value, two values and none, so a flag that takes too many or too
// few arguments would upset those after it.
TEST(GameOptionsTest, ParsesFlagsAndNamesTheBadOne) {
    std::string error;
    auto o = ParseGameOptions({"velmora", "--frames", "12", "--lang", "French", "--view", "Prefabs/Demo",
                               "--screenshot-every", "0.25", "out", "--autoplay", "--renderer", "software", "--fps", "0"},
                              error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->lang, "French");
    EXPECT_EQ(o->view, "Prefabs/Demo");
    EXPECT_EQ(o->screenshotEvery, 0.25);
    EXPECT_EQ(o->screenshotDir, "out");
    EXPECT_TRUE(o->autoplay);
    EXPECT_EQ(o->renderer, "software");
    EXPECT_EQ(o->fps, 0);
    // An absent flag must stay distinct from 0, which asks for an unthrottled run.
    EXPECT_EQ(ParseGameOptions({"velmora"}, error)->fps, -1) << "no --fps keeps the game's own rate";

    struct Case { std::vector<std::string> args; const char* error; };
    const Case bad[] = {
        {{"velmora", "--frames"}, "--frames needs"},
        {{"velmora", "--frames", "-3"}, "not '-3'"},
        {{"velmora", "--frames", "10x"}, "not '10x'"},
        {{"velmora", "--screenshot-every", "0", "dir"}, "seconds above 0"},
        {{"velmora", "--screenshot-every", "1"}, "a folder after the seconds"},
        {{"velmora", "--renderer", "gpu"}, "--renderer needs auto, accelerated or software, not 'gpu'"},
        {{"velmora", "--renderer"}, "--renderer needs"},
        {{"velmora", "--fps", "-1"}, "--fps needs a whole number of frames a second from 0 (unthrottled) to 1000, not '-1'"},
        {{"velmora", "--fps", "sixty"}, "not 'sixty'"},
        {{"velmora", "--fps", "2000"}, "not '2000'"},
        {{"velmora", "--fullscreen"}, "unknown flag '--fullscreen'"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.error);
        // Cleared so that a message left by the previous row cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(ParseGameOptions(c.args, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(WindowMappingTest, OutputPixelsBecomeReferencePixelsFromTheBottomLeft) {
    RenderView identity;
    EXPECT_EQ(OutputToScreen(identity, {0, 0}), (Vector2{0, 1280}));
    EXPECT_EQ(OutputToScreen(identity, {720, 1280}), (Vector2{720, 0}));
    // A landscape window: the portrait screen sits in the middle, half size.
    RenderView wide = RenderView::Letterboxed(1440, 640);
    // The scale is 640 / 1280 = 0.5, so the screen is 360 wide with bars of (1440 - 360) / 2 =
    // 540. Then x = (720 - 540) / 0.5 = 360 and y = 1280 - 320 / 0.5 = 640.
    EXPECT_EQ(OutputToScreen(wide, {720, 320}), (Vector2{360, 640}));
    EXPECT_LT(OutputToScreen(wide, {10, 320}).x, 0);  // in the left bar
    EXPECT_EQ(KeyFromSdl(' '), KeyCode::Space);
    EXPECT_EQ(KeyFromSdl('q'), KeyCode::Q);
    EXPECT_EQ(KeyFromSdl('7'), KeyCode::Alpha7);
}

}  // namespace
}  // namespace vel
