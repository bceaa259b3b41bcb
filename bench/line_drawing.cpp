// What a drawn stroke costs. BM_Stroke: microseconds per accepted point for strokes of 10, 100 and
// 1,000 points, each point adding its circle collider and rebuilding the edge chain, then one
// physics step, as a finger drawing does. BM_FramesWithStrokes: one frame (physics, update, software render at 720x1280)
// with 50 finished strokes standing in the scene. Prints the 1,000-point stroke's µs per point on
// its last line.
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "LastTimeReporter.h"

#include "levels/Line.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/RenderSystem.h"

namespace {

constexpr const char* kStroke = "Prefabs/Common/Line";
constexpr float kFixedStep = 0.02f;  // the engine's physics step

Line& NewStroke() {
    vel::GameObject* object = vel::Instantiate(std::string_view(kStroke));
    if (!object) throw std::runtime_error("no stroke template");
    Line& line = *object->GetComponent<Line>();
    line.SetLineWidth(0.2f);
    line.SetPointsMinDistance(0.1f);
    return line;
}

/// A wavy stroke across the screen, `count` points 0.1 units or more apart.
vel::Vector2 PointOf(int i, int count) {
    float t = static_cast<float>(i) / static_cast<float>(count);
    return {-5 + 10 * t + 0.11f * static_cast<float>(i % 2), 3 * std::sin(t * 12.0f) + 0.02f * static_cast<float>(i)};
}

void BM_FramesWithStrokes(benchmark::State& state) {
    vel::Engine engine;
    vel::RenderSystem::Of(engine).SetDevice(std::make_unique<vel::SoftwareDevice>());
    for (int s = 0; s < 50; ++s) {
        Line& line = NewStroke();
        for (int i = 0; i < 40; ++i) line.AddPoint({-5 + 0.25f * i, -8 + 0.3f * s + 0.05f * (i % 3)});
    }
    engine.Tick();
    for (auto _ : state) engine.Tick();
}
BENCHMARK(BM_FramesWithStrokes)->Unit(benchmark::kMillisecond);

// Last, so that the 1,000-point stroke's figure ends the run.
void BM_Stroke(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    vel::Engine engine;
    vel::PhysicsWorld& physics = vel::PhysicsWorld::Of(engine);
    for (auto _ : state) {
        state.PauseTiming();
        Line& line = NewStroke();
        state.ResumeTiming();
        for (int i = 0; i < points; ++i) {
            line.AddPoint(PointOf(i, points));
            physics.Step(kFixedStep);  // a finger adds at most one point a frame
        }
        state.PauseTiming();
        if (line.pointsCount < points / 2) state.SkipWithError("points were dropped");
        engine.Destroy(&line.gameObject());
        engine.Tick();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * points);
    state.counters["us_per_point"] = benchmark::Counter(static_cast<double>(state.iterations()) * points,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Stroke)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    vel::Log::SetStderrLevel(vel::LogLevel::Warning);
    double last = RunBenchmarks(argc, argv);
    std::printf("line_drawing: %.2f us per accepted point (1,000-point stroke)\n", last / 1000.0);
    return 0;
}
