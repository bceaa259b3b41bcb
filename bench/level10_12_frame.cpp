// Frame cost of levels 10, 11 and 12 once each is open for input, in the play scene with the HUD,
// with the software renderer at 720x1280: one whole engine frame, drawing included. Level 10 is
// measured again with 50 finished strokes standing in it. Prints level 10's ms per frame with
// the strokes last.
#include <cstdio>
#include <memory>

#include "LevelFrameBench.h"

#include "levels/LinesDrawer.h"
#include "platform/core/Log.h"

namespace {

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
        LevelFrameBench::Play(engine, script);
    }
}

void BM_LevelFrame(benchmark::State& state) { LevelFrameBench::Frame(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_LevelFrame)->Arg(10)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);

// Last, so that its figure ends the run.
void BM_Level10With50Strokes(benchmark::State& state) {
    LevelFrameBench::Frame(
        state, 10, [](vel::Engine& engine) { DrawStrokes(engine, 50); },
        [&state] {
            auto* drawer = LevelManager::Instance().currentLevel->GetComponentInChildren<LinesDrawer>();
            state.counters["strokes"] = drawer ? static_cast<double>(drawer->transform().childCount()) : 0;
        });
}
BENCHMARK(BM_Level10With50Strokes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    vel::Log::SetStderrLevel(vel::LogLevel::Warning);
    double last = RunBenchmarks(argc, argv);
    std::printf("level10_12_frame: %.2f ms per frame (level 10 with 50 strokes, software, 720x1280)\n", last);
    return 0;
}
