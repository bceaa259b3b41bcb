// The frame in which n one-shot numbered timers fire together, with their n host objects
// destroyed at its end. Prints the milliseconds of that frame for 20,000 timers on its last line.
#include <cstdio>

#include <benchmark/benchmark.h>

#include "LastTimeReporter.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "util/TimeHelper.h"

namespace {

void BM_TimersFiringInOneFrame(benchmark::State& state) {
    const int timers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        vel::Engine engine;
        int fired = 0;
        for (int i = 0; i < timers; ++i) TimeHelper::SetTimer([&fired] { ++fired; }, 0.05f);
        engine.RunFrames(2);
        state.ResumeTiming();
        engine.Tick();  // 0.05 s: every timer fires and every host goes
        state.PauseTiming();
        if (fired != timers || TimeHelper::Count() != 0) state.SkipWithError("not every timer fired and went");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TimersFiringInOneFrame)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    vel::Log::SetStderrLevel(vel::LogLevel::Warning);
    double last = RunBenchmarks(argc, argv);
    std::printf("timer_sweep: %.1f ms for the frame in which 20000 timers fire\n", last);
    return 0;
}
