#include "platform/scene/RenderSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/scene/Renderer.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextRenderer.h"
#include "platform/app/Settings.h"

namespace vel {

RenderContext::RenderContext(RenderDevice& device, TextureCache& textures, Camera& camera, RenderSystem& system)
    : device_(device), textures_(textures), camera_(camera), system_(system), view_(device.View()) {}

TextRenderer& RenderContext::text() { return system_.text(); }

Vector2 RenderContext::ScreenToPixels(Vector2 screen) const {
    return view_.FromReference({screen.x, Camera::kScreenHeight - screen.y});
}

Vector2 RenderContext::WorldToPixels(Vector3 world) const {
    Vector3 s = camera_.WorldToScreenPoint(world);
    return ScreenToPixels({s.x, s.y});
}

float RenderContext::PixelsPerUnit() const { return camera_.pixelsPerUnit() * view_.Scale(); }

RenderSystem& RenderSystem::Of(Engine& engine) {
    RenderSystem& system = engine.Static<RenderSystem>();
    if (!system.engine_) system.Attach(engine);
    return system;
}

void RenderSystem::Attach(Engine& engine) {
    engine_ = &engine;
    hook_ = engine.AddPhaseHook(FramePhase::Render, [this] { RenderFrame(); });
}

RenderSystem::~RenderSystem() {
    // Textures belong to the device: the cache goes first, then text, then the device.
    textures_.reset();
    text_.reset();
    fonts_.reset();
    device_.reset();
}

void RenderSystem::SetDevice(std::unique_ptr<RenderDevice> device) {
    textures_.reset();
    device_ = std::move(device);
    if (device_) textures_ = std::make_unique<TextureCache>(*device_);
}

TextRenderer& RenderSystem::text() {
    if (!text_) {
        fonts_ = std::make_unique<FontLibrary>();
        auto budget = static_cast<std::size_t>(Settings::Current().GetInt("textCacheBudgetMiB")) << 20;
        text_ = std::make_unique<TextRenderer>(*fonts_, TextCache(budget));
    }
    return *text_;
}

std::uint64_t RenderSystem::AddOverlay(int order, Overlay overlay) {
    std::uint64_t id = nextOverlay_++;
    overlays_.push_back({id, order, std::move(overlay)});
    std::stable_sort(overlays_.begin(), overlays_.end(), [](auto& a, auto& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveOverlay(std::uint64_t id) {
    std::erase_if(overlays_, [id](const OverlayEntry& o) { return o.id == id; });
}

std::vector<Renderer*> RenderSystem::DrawOrder() const {
    struct Item { Renderer* r; float depth; std::size_t index; };
    std::vector<Item> items;
    for (GameObject* root : engine_->roots()) {
        root->VisitTree(false, [&](GameObject& o) {
            for (Renderer* r : o.GetComponents<Renderer>())
                if (r->enabled()) items.push_back({r, r->SortDepth(), items.size()});
            return true;
        });
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first: nearer is drawn on top
        return a.index < b.index;
    });
    std::vector<Renderer*> out;
    out.reserve(items.size());
    for (auto& i : items) out.push_back(i.r);
    return out;
}

void RenderSystem::DrawWorld(RenderContext& context, bool overInterface) {
    std::vector<Renderer*> order = DrawOrder();
    std::vector<QuadDraw> masks;
    for (Renderer* r : order)
        if (r->IsMask()) Engine::Guard("a sprite mask", [&] { r->AddMaskQuads(context, masks); });
    for (Renderer* r : order) {
        if (r->IsMask() || r->drawOverInterface != overInterface) continue;
        bool masked = r->maskInteraction != SpriteMaskInteraction::None;
        if (masked)
            context.device().BeginMasked(r->maskInteraction == SpriteMaskInteraction::VisibleInsideMask
                                             ? MaskInteraction::VisibleInside
                                             : MaskInteraction::VisibleOutside,
                                         masks);
        engine_->Guarded(*r, "Draw", [&] { r->Draw(context); });
        if (masked) context.device().EndMasked();
    }
}

void RenderSystem::RenderFrame() {
    if (!device_ || !engine_) return;
    Camera& camera = Camera::main();
    RenderContext context(*device_, *textures_, camera, *this);
    device_->BeginFrame(camera.backgroundColor);
    DrawWorld(context, false);
    // The interface, then world renderers that must show above it, then the top overlays.
    std::vector<OverlayEntry> overlays(overlays_);
    auto top = std::find_if(overlays.begin(), overlays.end(), [](auto& o) { return o.order >= kOverInterfaceOrder; });
    for (auto it = overlays.begin(); it != top; ++it) Engine::Guard("a screen overlay", [&] { it->fn(context); });
    DrawWorld(context, true);
    for (auto it = top; it != overlays.end(); ++it) Engine::Guard("a screen overlay", [&] { it->fn(context); });
    if (screenshotEvery_ > 0 && engine_->time().realtime + 1e-9 >= nextScreenshot_) {
        nextScreenshot_ += screenshotEvery_;
        if (!device_->SavePng(fmt::format("{}/frame_{:05}.png", screenshotDir_, screenshotIndex_++))) {
            Log::Errorf("screenshots into '{}' stopped", screenshotDir_);
            screenshotEvery_ = 0;
        }
    }
    device_->Present();
    textures_->NextFrame();
    if (text_) text_->Cache().NextFrame();
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!device_) {
        Log::Errorf("no screenshot {}: nothing is drawn without a render device", path);
        return false;
    }
    return device_->SavePng(path);
}

bool RenderSystem::ScreenshotEvery(double seconds, std::string directory) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // A probe file, since permission bits say nothing about a read-only mount, and root ignores them.
    const std::filesystem::path probe = std::filesystem::path(directory) / ".velmora-write-test";
    if (!ec) {
        std::FILE* f = std::fopen(probe.c_str(), "wb");
        if (!f) ec.assign(errno, std::generic_category());
        else {
            std::fclose(f);
            std::filesystem::remove(probe, ec);
        }
    }
    if (ec) {
        Log::Errorf("cannot write screenshots into '{}': {}", directory, ec.message());
        return false;
    }
    screenshotEvery_ = seconds;
    screenshotDir_ = std::move(directory);
    nextScreenshot_ = engine_ ? engine_->time().realtime : 0;
    return true;
}

}  // namespace vel
