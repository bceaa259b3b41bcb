// One frame of the loop with 1,000 objects, each with an Update, a running routine and a
// real-time interval timer. Prints ns per object per frame on its last line.
#include <cstdio>

#include <benchmark/benchmark.h>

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
double lastNsPerObject = 0;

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

class LastLine : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.iterations > 0) lastNsPerObject = r.GetAdjustedRealTime() * 1000.0 / kObjects;  // us -> ns
    }
};

}  // namespace

int main(int argc, char** argv) {
    vel::Log::SetStderrLevel(vel::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    LastLine reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("engine_frame: %.1f ns per object per frame\n", lastNsPerObject);
    return 0;
}
