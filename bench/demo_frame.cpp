// Frame cost of the demo template (every kind of engine media: gradient shapes, masks, lines, a
// skeleton, a destructible sprite, physics, tweens, twelve languages of labels, a looping sound)
// with the software renderer at 720x1280: one whole engine frame, drawing included. Prints ms per
// frame last.
#include <cstdio>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "LastTimeReporter.h"

#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/AudioSystem.h"
#include "platform/scene/RenderSystem.h"
#include "platform/tween/TweenSystem.h"

namespace {

void BM_DemoFrame(benchmark::State& state) {
    vel::EngineOptions options;
    options.headless = true;
    options.manualClock = true;
    vel::Engine engine(options);
    vel::TweenSystem::Of(engine);
    vel::AudioSystem::Of(engine);
    vel::RenderSystem::Of(engine).SetDevice(std::make_unique<vel::SoftwareDevice>(720, 1280));
    if (!vel::Instantiate("Prefabs/Demo")) {
        state.SkipWithError("Prefabs/Demo cannot be instantiated (see the error above)");
        return;
    }
    engine.RunFrames(120);  // shapes and text baked, the overlay faded, the crate at rest
    for (auto _ : state) engine.Tick();
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    double last = RunBenchmarks(argc, argv);
    std::printf("demo_frame: %.2f ms per frame (the demo template, software, 720x1280)\n", last);
}
