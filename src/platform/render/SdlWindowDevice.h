#pragma once
// A resizable window. With an accelerated renderer the 720x1280 reference is a logical size
// that SDL letter-boxes and scales (cheap on a GPU, also on llvmpipe); with only the software
// renderer, scaling costs ~120 ms a frame, so it draws at the window's pixel size and the
// view's letter-box rect says where the reference screen lies.
#include <optional>
#include <string>

#include "platform/render/RendererChoice.h"
#include "platform/render/SdlRenderDevice.h"

struct SDL_Window;

namespace vel {

struct WindowDesc {
    std::string title = "Velmora";
    int width = RenderView::kReferenceWidth;   ///< window size in screen coordinates
    int height = RenderView::kReferenceHeight;
    std::optional<int> x, y;                   ///< top left in screen coordinates; centred when unset
    RendererChoice renderer = RendererChoice::Auto;
};

class SdlWindowDevice : public SdlRenderDevice {
public:
    /// Initialises SDL video for its lifetime. Throws std::runtime_error if there is no window.
    explicit SdlWindowDevice(const WindowDesc& desc = {});
    ~SdlWindowDevice() override;

    RenderView View() const override { return view_; }
    /// For input and text input, which need the window.
    SDL_Window* window() const { return window_; }
    bool accelerated() const { return accelerated_; }
    /// Why this renderer was taken (also logged).
    const std::string& rendererReason() const { return rendererReason_; }

protected:
    void DoBeginFrame(Color clear) override;

private:
    void RefreshView();
    void MakeRenderer(RendererChoice choice);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool accelerated_ = false;
    std::string rendererReason_;
    RenderView view_;
};

}  // namespace vel
