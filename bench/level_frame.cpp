// Frame cost of each level scene with the software renderer at 720x1280: one whole engine frame,
// drawing included, in the play scene with its HUD. One case per level template present. Levels
// 1 to 3 are measured at their busiest moment (the photo held mid-drag under the three scan
// loops; a rub scratching the 88 erasable bricks and joints; both friends and the girl in the
// fight cloud); the others once they open for input. Prints the worst case's ms per frame last.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>

#include <benchmark/benchmark.h>

#include "LastTimeReporter.h"

#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"
#include "analytics/BaseTracking.h"
#include "app/Gestures.h"
#include "frame/GameManager.h"
#include "frame/LevelBaseController.h"
#include "frame/LevelManager.h"
#include "platform/app/Settings.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/AudioSystem.h"
#include "platform/scene/Camera.h"
#include "platform/scene/RenderSystem.h"
#include "platform/tween/TweenSystem.h"

namespace {

constexpr int kMaxFramesToOpen = 60 * 20;

vel::Vector2 ScreenOf(const char* path) {
    vel::Transform* t = LevelManager::Instance().currentLevel->transform().Find(path);
    return t ? Gestures::ScreenOf(*t, vel::Camera::main()) : vel::Vector2{360, 640};
}

bool Playable() {
    vel::GameObject* level = LevelManager::Instance().currentLevel.get();
    auto* c = level ? level->GetComponent<LevelBaseController>() : nullptr;
    return c && c->isPlayable;
}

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
    vel::EngineOptions options;
    options.headless = true;
    options.manualClock = true;
    vel::Engine engine(options);
    vel::TweenSystem::Of(engine);
    vel::AudioSystem::Of(engine);
    vel::RenderSystem::Of(engine).SetDevice(std::make_unique<vel::SoftwareDevice>(720, 1280));
    vel::Settings::Current().Set("analyticsDependencyDelaySeconds", 0.0);
    GameManager::Instance()->Init();
    BaseTracking::Instance()->Init();
    GameManager::Instance()->LoadPlayerCreated();
    DataCreatePlayer& record = *GameManager::Instance()->dataCreatePlayer;
    record.currentLevel = record.lastLevel = level;
    AdvertisementManager::Instance()->Init();
    AdvertisementManager::Instance()->LoadAds();
    AdsManager::Instance()->Init();
    vel::SceneManager::LoadScene("ModePlay");
    engine.RunFrames(3);
    if (!LevelManager::Instance().currentLevel) {
        state.SkipWithError("the level did not load (see the error above)");
        return;
    }
    for (int i = 0; i < kMaxFramesToOpen && !Playable(); ++i) engine.Tick();
    if (auto busiest = kBusiest.find(level); busiest != kBusiest.end()) busiest->second(engine);
    for (auto _ : state) engine.Tick();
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

/// Keeps the slowest case, so that the worst level prints last.
class WorstReporter : public LastTimeReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0 && run.GetAdjustedRealTime() > worst) {
                worst = run.GetAdjustedRealTime();
                name = run.benchmark_name();
            }
        LastTimeReporter::ReportRuns(runs);
    }
    double worst = 0;
    std::string name;
};

}  // namespace

int main(int argc, char** argv) {
    for (int level : LevelsPresent())
        benchmark::RegisterBenchmark(("BM_LevelFrame/Level" + std::to_string(level)).c_str(), BM_LevelFrame, level)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    WorstReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("level_frame: %.2f ms per frame at worst (%s, software, 720x1280)\n", reporter.worst, reporter.name.c_str());
}
