// Frame cost of levels 10, 11 and 12 once each is open for input, in the play scene with the HUD,
// with the software renderer at 720x1280: one whole engine frame, drawing included. Level 10 is
// measured again with 50 finished strokes standing in it. Prints level 10's ms per frame with
// the strokes last.
#include <chrono>
#include <cstdio>
#include <thread>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "LastTimeReporter.h"

#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"
#include "analytics/BaseTracking.h"
#include "frame/GameManager.h"
#include "frame/LevelBaseController.h"
#include "frame/LevelManager.h"
#include "levels/LinesDrawer.h"
#include "platform/app/Settings.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/AudioSystem.h"
#include "platform/scene/Camera.h"
#include "platform/scene/RenderSystem.h"
#include "platform/tween/TweenSystem.h"

namespace {

bool Playable() {
    vel::GameObject* level = LevelManager::Instance().currentLevel.get();
    auto* controller = level ? level->GetComponent<LevelBaseController>() : nullptr;
    return controller && controller->isPlayable;
}

/// The play scene at `level`, as the loading scene opens it, run until the level takes input.
bool OpenLevel(vel::Engine& engine, int level) {
    vel::TweenSystem::Of(engine);
    vel::AudioSystem::Of(engine);
    vel::RenderSystem::Of(engine).SetDevice(std::make_unique<vel::SoftwareDevice>(720, 1280));
    vel::Settings::Current().Set("analyticsDependencyDelaySeconds", 0.0);
    vel::Settings::Current().Set("analyticsDependencyStatus", "Available");
    GameManager::Instance()->Init();
    BaseTracking::Instance()->Init();
    GameManager::Instance()->LoadPlayerCreated();
    AdvertisementManager::Instance()->Init();
    AdvertisementManager::Instance()->LoadAds();
    AdsManager::Instance()->Init();
    // The loading scene waits for the analytics check, which answers on another thread.
    for (int i = 0; i < 5000 && !BaseTracking::Instance()->IsReady(); ++i) {
        engine.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A player who got this far, as the record has it on disk.
    GameManager::Instance()->dataCreatePlayer->currentLevel = level;
    GameManager::Instance()->dataCreatePlayer->lastLevel = level;
    GameManager::Instance()->SaveDataCreatePlayer();
    vel::SceneManager::LoadScene("ModePlay");
    // The scene's own level manager first: asking for one before would make a stray one.
    engine.RunFrames(3);
    for (int frame = 0; frame < 60 * 20 && !Playable(); ++frame) engine.Tick();
    return Playable();
}

/// Strokes drawn with the finger down the left of the street, clear of the pots and the couple.
void DrawStrokes(vel::Engine& engine, int count) {
    vel::Camera& camera = vel::Camera::main();
    for (int i = 0; i < count; ++i) {
        auto script = std::make_shared<vel::ScriptedInput>();
        float y = -1.5f + 0.1f * static_cast<float>(i);
        for (int p = 0; p <= 12; ++p) {
            vel::Vector3 s = camera.WorldToScreenPoint({-5.3f + 0.22f * static_cast<float>(p), y + 0.05f * static_cast<float>(p % 2), 0});
            p == 0 ? script->Press({s.x, s.y}) : script->Move({s.x, s.y});
        }
        script->Release();
        engine.input().Play(script);
        while (engine.input().playingScript()) engine.Tick();
        engine.Tick();
    }
}

void BM_LevelFrame(benchmark::State& state) {
    vel::Engine engine;
    const int level = static_cast<int>(state.range(0));
    if (!OpenLevel(engine, level)) {
        state.SkipWithError(("level " + std::to_string(level) + " never opened for input").c_str());
        return;
    }
    for (auto _ : state) engine.Tick();
}
BENCHMARK(BM_LevelFrame)->Arg(10)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);

// Last, so that its figure ends the run.
void BM_Level10With50Strokes(benchmark::State& state) {
    vel::Engine engine;
    if (!OpenLevel(engine, 10)) {
        state.SkipWithError("level 10 never opened for input");
        return;
    }
    DrawStrokes(engine, 50);
    for (auto _ : state) engine.Tick();
    auto* drawer = LevelManager::Instance().currentLevel->GetComponentInChildren<LinesDrawer>();
    state.counters["strokes"] = drawer ? static_cast<double>(drawer->transform().childCount()) : 0;
}
BENCHMARK(BM_Level10With50Strokes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    vel::Log::SetStderrLevel(vel::LogLevel::Warning);
    double last = RunBenchmarks(argc, argv);
    std::printf("level10_12_frame: %.2f ms per frame (level 10 with 50 strokes, software, 720x1280)\n", last);
    return 0;
}
