#pragma once
// Remembers the quads and fills of the last frame, without pixels. (Our own double: the render and
// audio null devices share a class name, so only one of them may be linked into a test binary.)
#include <vector>

#include "platform/render/RenderDevice.h"

namespace vel::test {

class RecordingDevice final : public RenderDevice {
public:
    struct Fill {
        Rect rect;
        Color color;
    };
    ~RecordingDevice() override { DestroyAllTextures(); }
    RenderView View() const override { return {}; }
    std::optional<PixelBuffer> ReadPixels() override { return std::nullopt; }

    std::vector<QuadDraw> quads;
    std::vector<Fill> fills;
    int textures = 0;

private:
    void DoCreateTexture(std::uint32_t, const PixelBuffer&) override { ++textures; }
    void DoDestroyTexture(std::uint32_t) override { --textures; }
    void DoBeginFrame(Color) override { quads.clear(); fills.clear(); }
    void DoDrawQuad(const QuadDraw& quad) override { quads.push_back(quad); }
    void DoDrawLine(const LineDraw&) override {}
    void DoFillRect(const Rect& rect, Color color) override { fills.push_back({rect, color}); }
    void DoBeginMasked(MaskInteraction, std::span<const QuadDraw>) override {}
    void DoEndMasked() override {}
    void DoPresent() override {}
};

}  // namespace vel::test
