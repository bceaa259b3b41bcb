// The reference scene drawn by Velmora: a window with SDL's software renderer (the runner gives
// the dummy video driver), the scene's template instantiated, N frames on the manual clock as
// fast as they go. Prints one line for the runner: when the first frame was presented
// (CLOCK_MONOTONIC) and the CPU time of all threads then and at the end.
// Usage: bench_reference_velmora TEMPLATE FRAMES
#include <time.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include <SDL.h>

#include "SceneRecipe.h"
#include "platform/assets/Template.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/SdlWindowDevice.h"
#include "platform/scene/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Label.h"

namespace ReferenceScene {

/// Shows the frame being drawn in the label on its object: a text that changes every frame.
class FrameNumber : public vel::Component {
public:
    void Update() override {
        if (auto* label = gameObject().GetComponent<vel::Label>()) label->text = reference::FrameText(vel::Time::frameCount());
    }
};

}  // namespace ReferenceScene

VEL_REGISTER_COMPONENT(ReferenceScene::FrameNumber);

namespace {

long long Nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    std::string count = argc == 3 ? argv[2] : "";
    if (argc != 3 || std::from_chars(count.data(), count.data() + count.size(), frames).ec != std::errc() || frames < 1) {
        std::fprintf(stderr, "usage: %s TEMPLATE FRAMES (FRAMES at least 1)\n", argv[0]);
        return 2;
    }
    try {
        vel::EngineOptions options;
        options.headless = false;
        options.manualClock = true;  // both programs move their shapes by frame, not by time
        vel::Engine engine(options);
        engine.AddAssetRoot(REFERENCE_SCENE_ASSETS, true);
        vel::TweenSystem::Of(engine);
        vel::WindowDesc desc;
        desc.title = "Velmora reference scene";
        desc.width = reference::kWidth;
        desc.height = reference::kHeight;
        desc.renderer = vel::RendererChoice::Software;
        vel::RenderSystem::Of(engine).SetDevice(std::make_unique<vel::SdlWindowDevice>(desc));
        if (!vel::Instantiate(std::string(argv[1]))) {
            std::fprintf(stderr, "bench_reference_velmora: %s does not build (see the error above)\n", argv[1]);
            return 1;
        }
        long long firstFrame = 0, cpuFirst = 0;
        for (int i = 0; i < frames; ++i) {
            SDL_PumpEvents();
            engine.Tick();
            if (i == 0) {
                firstFrame = Nanoseconds(CLOCK_MONOTONIC);
                cpuFirst = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
            }
        }
        long long cpuEnd = Nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
        if (!engine.fatalError().empty()) {
            std::fprintf(stderr, "bench_reference_velmora: %s\n", engine.fatalError().c_str());
            return 1;
        }
        std::printf("reference_scene: first_frame_ns=%lld cpu_first_ns=%lld cpu_end_ns=%lld frames=%d\n", firstFrame,
                    cpuFirst, cpuEnd, frames);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_reference_velmora: %s\n", e.what());
        return 1;
    }
    return 0;
}
