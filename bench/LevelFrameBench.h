#pragma once
// What the level frame benches share: the play scene opened at one level the way the loading
// scene opens it, with the software renderer at 720x1280; where a level object stands on screen;
// drags stepped one frame at a time; and a report that prints the slowest case last.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "LastTimeReporter.h"

#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"
#include "analytics/BaseTracking.h"
#include "app/Gestures.h"
#include "frame/DataCreatePlayer.h"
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

namespace LevelFrameBench {

/// The open level takes input.
inline bool Playable() {
    vel::GameObject* level = LevelManager::Instance().currentLevel.get();
    auto* controller = level ? level->GetComponent<LevelBaseController>() : nullptr;
    return controller && controller->isPlayable;
}

/// Where the open level's object at `path` stands on screen; the screen's centre when it is missing.
inline vel::Vector2 ScreenOf(const char* path) {
    vel::Transform* t = LevelManager::Instance().currentLevel->transform().Find(path);
    return t ? Gestures::ScreenOf(*t, vel::Camera::main()) : vel::Vector2{360, 640};
}

/// Plays `script` one step a frame until it is done.
inline void Play(vel::Engine& engine, const std::shared_ptr<vel::ScriptedInput>& script) {
    engine.input().Play(script);
    while (engine.input().playingScript()) engine.Tick();
    engine.Tick();
}

/// Press at `from` and move evenly to `to` over `frames` frames; release there if `release`.
inline std::shared_ptr<vel::ScriptedInput> Drag(vel::Vector2 from, vel::Vector2 to, int frames, bool release) {
    auto s = std::make_shared<vel::ScriptedInput>();
    s->Press(from);
    for (int i = 1; i <= frames; ++i) s->Move({from.x + (to.x - from.x) * i / frames, from.y + (to.y - from.y) * i / frames});
    if (release) s->Release(to);
    return s;
}

/// The engine's systems with the software renderer at 720x1280, then what the loading scene does
/// before it opens the play scene.
inline void StartGame(vel::Engine& engine) {
    vel::TweenSystem::Of(engine);
    vel::AudioSystem::Of(engine);
    vel::RenderSystem::Of(engine).SetDevice(std::make_unique<vel::SoftwareDevice>(720, 1280));
    vel::Settings::Current().Set("analyticsDependencyDelaySeconds", 0.0);
    GameManager::Instance()->Init();
    BaseTracking::Instance()->Init();
    GameManager::Instance()->LoadPlayerCreated();
    AdvertisementManager::Instance()->Init();
    AdvertisementManager::Instance()->LoadAds();
    AdsManager::Instance()->Init();
}

/// The play scene at `level`, as the loading scene opens it for a player who got that far, run
/// until the level takes input. Empty on success, else what went wrong.
inline std::string OpenLevel(vel::Engine& engine, int level) {
    vel::Settings::Current().Set("analyticsDependencyStatus", "Available");
    StartGame(engine);
    // The loading scene waits for the analytics check, which answers on another thread.
    for (int i = 0; i < 5000 && !BaseTracking::Instance()->IsReady(); ++i) {
        engine.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    DataCreatePlayer& record = *GameManager::Instance()->dataCreatePlayer;
    record.currentLevel = record.lastLevel = level;
    GameManager::Instance()->SaveDataCreatePlayer();
    vel::SceneManager::LoadScene("ModePlay");
    // The scene's own level manager first: asking for one before would make a stray one.
    engine.RunFrames(3);
    if (!LevelManager::Instance().currentLevel) return "level " + std::to_string(level) + " did not load (see the error above)";
    for (int frame = 0; frame < 60 * 25 && !Playable(); ++frame) engine.Tick();
    if (!Playable()) return "level " + std::to_string(level) + " never opened for input (see the errors above)";
    return {};
}

/// One case: `level` opened for input, put in its busiest state by `busy`, then one frame an
/// iteration; `after` reads the scene once the timing is done, while it still stands.
inline void Frame(benchmark::State& state, int level, const std::function<void(vel::Engine&)>& busy = {},
                  const std::function<void()>& after = {}) {
    vel::Engine engine;
    if (std::string error = OpenLevel(engine, level); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (busy) busy(engine);
    for (auto _ : state) engine.Tick();
    if (after) after();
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

/// Runs the benchmarks named on the command line and prints the slowest one's ms per frame last,
/// under `bench`'s name.
inline int RunAndPrintWorst(int& argc, char** argv, const char* bench) {
    benchmark::Initialize(&argc, argv);
    WorstReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("%s: %.2f ms per frame at worst (%s, software, 720x1280)\n", bench, reporter.worst, reporter.name.c_str());
    return 0;
}

}  // namespace LevelFrameBench
