// Frame cost of the play scene with the HUD and the end-of-level window open (the pointer
// swinging over the test level) with the software renderer at 720x1280: one whole engine frame,
// drawing included. Prints ms per frame last.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "LevelFrameBench.h"

#include "screens/EndGameWindow.h"
#include "screens/HUDPanelController.h"

namespace {

// A level table whose one level is the test level, in a root of its own searched first.
std::filesystem::path MakeLevelRoot() {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "velmora-bench-hud";
    std::filesystem::create_directories(root / "Configuration");
    std::filesystem::create_directories(root / "Prefabs/Levels");
    std::ofstream(root / "Configuration/LevelDesign0.csv")
        << "level,level_id_origin,text_0,text_1,text_2,text_3,text_4,hint_0,hint_1,hint_2,hint_3,hint_4,hint_5,"
           "hint_6,hint_7,hint_8,hint_9,hint_10,hint_11,hint_12,hint_13,hint_14,text_congratulation\n"
           "1,901,,,,,,hint_level_1_0,,,,,,,,,,,,,,,Done\n";
    std::ofstream(root / "Prefabs/Levels/Level901.json")
        << R"({"name": "Level901", "children": [{"template": "Prefabs/Levels/LevelTest"}]})";
    return root;
}

void BM_HudFrame(benchmark::State& state) {
    vel::Engine engine;
    engine.AddAssetRoot(MakeLevelRoot());
    LevelFrameBench::StartGame(engine);
    vel::SceneManager::LoadScene("ModePlay");
    engine.RunFrames(3);
    HUDPanelController* hud = LevelManager::Instance().uiPanelControl.get();
    if (!hud || !hud->_endGameWindow) {
        state.SkipWithError("the play scene has no HUD or window (see the error above)");
        return;
    }
    LevelManager::Instance().ShowResult(nullptr, Result::True);
    engine.RunFrames(120);  // the mark has come and gone; the window is open, the pointer swings
    for (auto _ : state) engine.Tick();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    double last = RunBenchmarks(argc, argv);
    std::printf("hud_frame: %.2f ms per frame (the play scene with the HUD and the open window, software, 720x1280)\n",
                last);
}
