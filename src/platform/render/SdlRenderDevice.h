#pragma once
// What the window and software back ends share: drawing on an SDL_Renderer. Masks are cut with
// custom blend modes where the renderer has them, otherwise read back and cut on the CPU.
#include <memory>

#include "platform/render/RenderDevice.h"

struct SDL_Renderer;

namespace vel {

class SdlRenderDevice : public RenderDevice {
public:
    ~SdlRenderDevice() override;

    std::optional<PixelBuffer> ReadPixels() override;
    /// True when masks are cut on the renderer (custom blend modes), false when on the CPU.
    bool MasksOnRenderer() const;

protected:
    SdlRenderDevice();
    /// The back end's renderer, which it keeps owning; call once, from the constructor.
    void Attach(SDL_Renderer* renderer);
    /// Releases every SDL texture: call before destroying the renderer.
    void Detach();
    SDL_Renderer* renderer() const;

    void DoCreateTexture(std::uint32_t id, const PixelBuffer& pixels) override;
    void DoDestroyTexture(std::uint32_t id) override;
    void DoBeginFrame(Color clear) override;
    void DoDrawQuad(const QuadDraw& quad) override;
    void DoDrawLine(const LineDraw& line) override;
    void DoFillRect(const Rect& rect, Color color) override;
    void DoBeginMasked(MaskInteraction interaction, std::span<const QuadDraw> masks) override;
    void DoEndMasked() override;
    void DoPresent() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vel
