// Frame cost of a scene of 60 gradient shapes (one of them the full-screen backdrop) drawn by
// the software device at 720x1280 from baked textures. Prints ms per frame last.
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "LastTimeReporter.h"

#include "platform/render/SoftwareDevice.h"
#include "platform/render/TextureCache.h"

namespace {

using nlohmann::json;

// The device has to be declared before the cache: members are built in order, the cache is built
// on the device, and it is destroyed first.
struct Scene {
    vel::SoftwareDevice device{720, 1280};
    vel::TextureCache cache{device};
    std::vector<vel::ShapeDesc> shapes;
    std::vector<vel::QuadDraw> quads;

    Scene() {
        const char* kinds[] = {
            R"({"shape":"roundedRect","size":[2,1],"radius":0.2,"gradient":["#ffcc88","#cc6633"],"outline":{"color":"#442211","width":0.04}})",
            R"({"shape":"circle","size":[1,1],"gradient":["#88ccff","#2255aa"]})",
            R"({"shape":"ellipse","size":[2,1],"gradient":["#aaffaa","#228833"],"outline":{"color":"#114411","width":0.03}})",
            R"({"shape":"polygon","points":[[0,1],[-0.9,-0.6],[0.9,-0.6]],"gradient":["#ff88cc","#882255"]})",
        };
        for (auto text : kinds) shapes.push_back(vel::ShapeDesc::FromJson(json::parse(text)));
        auto backdrop = vel::ShapeDesc::FromJson(json::parse(R"({"shape":"rect","size":[9,16],"gradient":["#ffe8c0","#6080c0"]})"));
        // The backdrop goes in first, so it is drawn before the other quads. Its 9 by 16 shape has
        // the ratio of 720 by 1280.
        quads.push_back({cache.Shape(backdrop, 720, 1280), {360, 640}, {720, 1280}});
        // These 59 and the backdrop make 60. Everything follows from i by fixed arithmetic, so
        // each run draws the same scene.
        for (int i = 0; i < 59; ++i) {
            auto& shape = shapes[i % shapes.size()];
            // Widths run from 80 to at most 299, and the height keeps the shape's ratio: i = 4
            // takes the 2 by 1 rounded rectangle at 228 by 114.
            float w = 80.0f + (i * 37 % 220), h = w * shape.size.y / shape.size.x;
            vel::Vector2 center{float(i * 97 % 720), float(i * 211 % 1280)};
            float rotation = float(i * 23 % 360);
            quads.push_back({cache.Shape(shape, w, h), center, {w, h}, rotation, i % 3 == 0, false, {1, 1, 1, i % 5 ? 1.0f : 0.7f}});
        }
    }

    // Draws the quads prepared by the constructor and asks the cache for no shape, so the setup
    // stays out of the frame's cost.
    void Frame() {
        device.BeginFrame(vel::Color::black());
        for (auto& quad : quads) device.DrawQuad(quad);
        benchmark::DoNotOptimize(device.ReadPixels());  // as a screenshot would; also flushes the renderer
        device.Present();
        cache.NextFrame();
    }
};

// The scene is built once, outside the timed loop.
void BM_RenderShapes(benchmark::State& state) {
    Scene scene;
    scene.Frame();  // warm up
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_RenderShapes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    double last = RunBenchmarks(argc, argv);
    // The count and size are literal text, so they must be changed together with Scene.
    std::printf("render_shapes: %.2f ms per frame (60 gradient shapes, software, 720x1280)\n", last);
}
