#pragma once
// Draws into a surface in memory with SDL's software renderer: no window, no SDL_Init. Its
// output is the same byte for byte on every run, so tests and screenshots use it.
#include <memory>

#include "platform/render/SdlRenderDevice.h"

struct SDL_Surface;

namespace vel {

class SoftwareDevice : public SdlRenderDevice {
public:
    /// Throws std::runtime_error if SDL cannot make the surface or renderer.
    explicit SoftwareDevice(int width = RenderView::kReferenceWidth, int height = RenderView::kReferenceHeight);
    ~SoftwareDevice() override;

    RenderView View() const override { return view_; }

private:
    RenderView view_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace vel
