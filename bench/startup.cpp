// Start-up of a new player, headless with the software renderer at 720x1280: from a fresh engine
// opening "Home" (title card, services, record, daily check) to the end of the play scene's first
// frame, with the time endpoints on a closed port of this machine; and the longest single frame
// from then through the first second of the play scene, where the first level starts its fade (a
// hitch a player would see). Prints the time, the longest frame and the peak memory last.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "LastTimeReporter.h"

#include "platform/app/Settings.h"
#include "platform/assets/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/scene/AudioSystem.h"
#include "platform/scene/RenderSystem.h"
#include "platform/tween/TweenSystem.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrameLimit = 60;       // start-up takes a handful of frames; more means it is stuck
constexpr int kPlayFramesWatched = 60;  // the first second of the play scene

double longestFrameMs = 0;

/// One frame, keeping the longest.
void TimedTick(vel::Engine& engine) {
    auto begin = std::chrono::steady_clock::now();
    engine.Tick();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    if (ms > longestFrameMs) longestFrameMs = ms;
}

void BM_StartupToPlayScene(benchmark::State& state) {
    for (auto _ : state) {
        fs::path dir = fs::temp_directory_path() / ("velmora-bench-startup-" + std::to_string(std::random_device{}()));
        auto begin = std::chrono::steady_clock::now();
        {
            vel::EngineOptions options;
            options.dataDir = dir;
            vel::Engine engine(options);
            vel::TweenSystem::Of(engine);
            vel::AudioSystem::Of(engine);
            vel::RenderSystem::Of(engine).SetDevice(std::make_unique<vel::SoftwareDevice>(720, 1280));
            if (!vel::SceneManager::LoadScene("Home")) {
                state.SkipWithError("Scenes/Home cannot be loaded (see the error above)");
                return;
            }
            // The cold first frame (fonts, the store's key, shapes baked) ends with the title card
            // on screen; the watch for hitches starts after it.
            engine.Tick();
            int frames = 1;
            while (vel::SceneManager::GetActiveScene().name != "ModePlay" && frames++ < kFrameLimit) TimedTick(engine);
            TimedTick(engine);  // the play scene's first frame, drawn
            if (frames > kFrameLimit) {
                state.SkipWithError("the play scene never opened");
                return;
            }
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
            for (int i = 0; i < kPlayFramesWatched; ++i) TimedTick(engine);
        }
        fs::remove_all(dir);
    }
}
BENCHMARK(BM_StartupToPlayScene)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    // A benchmark reaches no server: the clock endpoints point at a closed port here.
    setenv("VELMORA_TIME_ENDPOINTS", "http://127.0.0.1:9/ http://127.0.0.1:9/", 1);
    double last = RunBenchmarks(argc, argv);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("startup: %.1f ms from a cold start to the play scene's first frame (software, 720x1280), "
                "longest frame %.1f ms, peak memory %.1f MiB\n",
                last, longestFrameMs, static_cast<double>(usage.ru_maxrss) / 1024.0);
}
