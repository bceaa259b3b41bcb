// Frame cost of each level scene with the software renderer at 720x1280: one whole engine frame,
// drawing included, in the play scene with its HUD. One case per level template present. Levels
// 1 to 3 are measured at their busiest moment (the photo held mid-drag under the three scan
// loops; a rub scratching the 88 erasable bricks and joints; both friends and the girl in the
// fight cloud); the others once they open for input. Prints the worst case's ms per frame last.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "LevelFrameBench.h"

namespace {

using LevelFrameBench::ScreenOf;

// Brings the open level to its busiest moment.
const std::map<int, std::function<void(vel::Engine&)>> kBusiest = {
    {1, [](vel::Engine& e) {
         vel::Vector2 photo = ScreenOf("GameScreen/screenThought");
         e.input().Play(Gestures::Drag(photo, {photo.x + 60, photo.y + 80}, 0.3, false));
         e.RunFrames(25);
     }},
    {2, [](vel::Engine& e) {
         vel::Vector2 c = ScreenOf("GameScreen/classWall/Bricks");
         e.input().Play(Gestures::Rub({c.x - 200, c.y - 40, 400, 80}, 30, 20, false));
         e.RunFrames(20);
     }},
    {3, [](vel::Engine& e) {
         e.input().Play(Gestures::Tap(ScreenOf("GameScreen/boxMobile")));
         e.RunFrames(60 * 4 + 20);  // the friends have reached the girl: the cloud tumbles
     }},
};

void BM_LevelFrame(benchmark::State& state, int level) {
    auto busiest = kBusiest.find(level);
    LevelFrameBench::Frame(state, level, busiest != kBusiest.end() ? busiest->second : nullptr);
}

// Level numbers of the templates present, in order.
std::vector<int> LevelsPresent() {
    std::vector<int> out;
    std::regex name(R"(Level(\d+)\.json)");
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(VELMORA_SOURCE_DIR) / "assets/Prefabs/Levels")) {
        std::smatch m;
        std::string file = e.path().filename().string();
        if (std::regex_match(file, m, name)) out.push_back(std::stoi(m[1]));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    for (int level : LevelsPresent())
        benchmark::RegisterBenchmark(("BM_LevelFrame/Level" + std::to_string(level)).c_str(), BM_LevelFrame, level)
            ->Unit(benchmark::kMillisecond);
    return LevelFrameBench::RunAndPrintWorst(argc, argv, "level_frame");
}
