#pragma once
// Draws the current engine's scene once per frame, at the Render phase: world renderers in
// order (with sprite-mask groups), then screen overlays (the UI layer, fades, the log viewer).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextureCache.h"
#include "platform/scene/Camera.h"

namespace vel {

class Renderer;
class FontLibrary;
class TextRenderer;

/// What a renderer needs while drawing: the device, shared textures, and the camera mapping.
class RenderContext {
public:
    RenderContext(RenderDevice& device, TextureCache& textures, Camera& camera, class RenderSystem& system);

    RenderDevice& device() { return device_; }
    TextureCache& textures() { return textures_; }
    Camera& camera() { return camera_; }
    const RenderView& view() const { return view_; }
    TextRenderer& text();

    /// A world point to output pixels (origin top left).
    Vector2 WorldToPixels(Vector3 world) const;
    /// Output pixels per world unit.
    float PixelsPerUnit() const;
    /// A point of the 720x1280 reference screen (origin bottom left) to output pixels.
    Vector2 ScreenToPixels(Vector2 screen) const;

private:
    RenderDevice& device_;
    TextureCache& textures_;
    Camera& camera_;
    RenderSystem& system_;
    RenderView view_;
};

class RenderSystem {
public:
    /// The engine's render system; made on first use, drawing at the Render phase.
    static RenderSystem& Of(Engine& engine);
    static RenderSystem& Current() { return Of(Engine::Current()); }
    ~RenderSystem();

    /// Without a device nothing is drawn (logic tests).
    void SetDevice(std::unique_ptr<RenderDevice> device);
    RenderDevice* device() { return device_.get(); }
    TextureCache* textures() { return textures_.get(); }
    TextRenderer& text();

    /// Screen-space drawing after the world, lowest order first. Renderers marked
    /// `drawOverInterface` are drawn between the overlays below kOverInterfaceOrder and the rest.
    static constexpr int kOverInterfaceOrder = 100;
    using Overlay = std::function<void(RenderContext&)>;
    std::uint64_t AddOverlay(int order, Overlay overlay);
    void RemoveOverlay(std::uint64_t id);

    /// Draws one frame now (the Render phase calls this).
    void RenderFrame();
    /// The world renderers in the order they are drawn.
    std::vector<Renderer*> DrawOrder() const;
    /// Saves the last frame drawn; false with an error line without a pixel device.
    bool SaveScreenshot(const std::string& path);
    /// Draws every `seconds` of real time into DIR/frame_NNNNN.png. False, with one error line and
    /// nothing scheduled, when the folder cannot be made or written; a later failed write stops the
    /// series with one error line.
    bool ScreenshotEvery(double seconds, std::string directory);

private:
    struct OverlayEntry { std::uint64_t id; int order; Overlay fn; };
    void Attach(Engine& engine);
    void DrawWorld(RenderContext& context, bool overInterface);

    Engine* engine_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<TextRenderer> text_;
    std::vector<OverlayEntry> overlays_;
    std::uint64_t nextOverlay_ = 1;
    Engine::HookId hook_ = 0;
    double screenshotEvery_ = 0, nextScreenshot_ = 0;
    int screenshotIndex_ = 0;
    std::string screenshotDir_;
};

}  // namespace vel
