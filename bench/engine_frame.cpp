// One frame of the loop with 1,000 objects, each with an Update, a running routine and a
// real-time interval timer. Prints ns per object per frame on its last line.
#include <cstdio>

#include <benchmark/benchmark.h>

#include "LastTimeReporter.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ReactiveTimers.h"
#include "platform/core/Routine.h"

namespace {

struct Busy : vel::Component {
    int updates = 0, beats = 0, timer = 0;
    void Update() override { ++updates; }
    vel::Routine Beat() {
        for (;;) {
            ++beats;
            co_await vel::NextFrame();
        }
    }
};

constexpr int kObjects = 1000;

void BM_Frame(benchmark::State& state) {
    vel::Engine engine;
    for (int i = 0; i < kObjects; ++i) {
        auto& b = engine.CreateObject("busy").AddComponent<Busy>();
        b.StartCoroutine(b.Beat());
        vel::Observable::Interval(0.5, [&b](std::int64_t) { ++b.timer; }).AddTo(b);
    }
    engine.Tick();
    for (auto _ : state) engine.Tick();
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kObjects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    vel::Log::SetStderrLevel(vel::LogLevel::Warning);
    double last = RunBenchmarks(argc, argv);
    std::printf("engine_frame: %.1f ns per object per frame\n", last * 1000.0 / kObjects);  // us -> ns
    return 0;
}
