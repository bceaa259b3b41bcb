// Frame cost of levels 7 to 9 at their busiest moments, with the software renderer at 720x1280:
// the choice with both badges pulsing, the spider held over the rival, and the bush under the
// finger (a stamp and the count of what is left every frame). One whole engine frame each, drawing
// included. Prints the worst case's ms per frame last.
#include <cstdio>
#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

#include "LastTimeReporter.h"

#include "ads/AdsManager.h"
#include "ads/AdvertisementManager.h"
#include "analytics/BaseTracking.h"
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

namespace {

vel::Vector2 ScreenOf(const char* path) {
    vel::Transform* t = LevelManager::Instance().currentLevel->transform().Find(path);
    if (!t) return {360, 640};
    vel::Vector3 s = vel::Camera::main().WorldToScreenPoint(t->position());
    return {s.x, s.y};
}

/// Plays `script` one step a frame until it is done.
void Play(vel::Engine& engine, const std::shared_ptr<vel::ScriptedInput>& script) {
    engine.input().Play(script);
    while (engine.input().playingScript()) engine.Tick();
    engine.Tick();
}

std::shared_ptr<vel::ScriptedInput> Drag(vel::Vector2 from, vel::Vector2 to, int frames, bool release) {
    auto s = std::make_shared<vel::ScriptedInput>();
    s->Press(from);
    for (int i = 1; i <= frames; ++i) s->Move({from.x + (to.x - from.x) * i / frames, from.y + (to.y - from.y) * i / frames});
    if (release) s->Release(to);
    return s;
}

/// The play scene at `level`, opened for input, then `busy` puts it in its busiest state.
void LevelFrame(benchmark::State& state, int level, const std::function<void(vel::Engine&)>& busy) {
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
    GameManager::Instance()->dataCreatePlayer->currentLevel = level;
    AdvertisementManager::Instance()->Init();
    AdvertisementManager::Instance()->LoadAds();
    AdsManager::Instance()->Init();
    vel::SceneManager::LoadScene("ModePlay");
    engine.RunFrames(3);
    auto playable = [] {
        vel::GameObject* current = LevelManager::Instance().currentLevel.get();
        auto* controller = current ? current->GetComponent<LevelBaseController>() : nullptr;
        return controller && controller->isPlayable;
    };
    for (int i = 0; i < 60 * 25 && !playable(); ++i) engine.Tick();
    if (!playable()) {
        state.SkipWithError("the level never opened for input (see the errors above)");
        return;
    }
    busy(engine);
    for (auto _ : state) engine.Tick();
}

void BM_Level7TheChoice(benchmark::State& state) {
    LevelFrame(state, 7, [](vel::Engine& engine) { engine.RunFrames(30); });
}
void BM_Level8HoldingTheSpider(benchmark::State& state) {
    LevelFrame(state, 8, [](vel::Engine& engine) {
        engine.RunFrames(60);  // the spider drops down its thread
        vel::Transform* rival = LevelManager::Instance().currentLevel->transform().Find("GameScreen/girlCharacter/Girl");
        vel::Vector3 at = vel::Camera::main().WorldToScreenPoint(rival->position() + vel::Vector3{0, 3.2f, 0});
        Play(engine, Drag(ScreenOf("GameScreen/spiderWeb/spider"), {at.x, at.y}, 20, false));
    });
}
void BM_Level9Rubbing(benchmark::State& state) {
    // The finger held on the bush's edge: a stamp and the count of what is left, every frame.
    LevelFrame(state, 9, [](vel::Engine& engine) {
        vel::Vector2 bush = ScreenOf("GameScreen/Bush");
        auto rub = std::make_shared<vel::ScriptedInput>();
        rub->Press({bush.x - 120, bush.y + 100});
        engine.input().Play(rub);
        engine.Tick();
        engine.Tick();
    });
}
BENCHMARK(BM_Level7TheChoice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level8HoldingTheSpider)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Level9Rubbing)->Unit(benchmark::kMillisecond);

/// Keeps the slowest case's time, so that the worst level prints last.
class WorstReporter : public LastTimeReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0 && run.GetAdjustedRealTime() > worst_) {
                worst_ = run.GetAdjustedRealTime();
                name_ = run.benchmark_name();
            }
        LastTimeReporter::ReportRuns(runs);
    }
    double worst_ = 0;
    std::string name_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    WorstReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("levels7_9_frame: %.2f ms per frame at worst (%s, software, 720x1280)\n", reporter.worst_,
                reporter.name_.c_str());
}
