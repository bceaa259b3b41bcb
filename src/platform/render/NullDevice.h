#pragma once
// A device that draws nothing but remembers what it was asked to draw this frame, so logic
// tests can check draw order, tints and masks without pixels.
#include <variant>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace vel {

class NullDevice : public RenderDevice {
public:
    struct FillCommand { Rect rect; Color color; };
    struct MaskBegin { MaskInteraction interaction; std::vector<QuadDraw> masks; };
    struct MaskEnd {};
    using Command = std::variant<QuadDraw, LineDraw, FillCommand, MaskBegin, MaskEnd>;

    explicit NullDevice(RenderView view = {}) : view_(view) {}
    ~NullDevice() override { DestroyAllTextures(); }

    RenderView View() const override { return view_; }
    void SetView(RenderView view) { view_ = view; }
    std::optional<PixelBuffer> ReadPixels() override { return std::nullopt; }

    /// Calls since the last BeginFrame that reached the back end (invisible draws are dropped
    /// before that, as in every back end), in order.
    const std::vector<Command>& Commands() const { return commands_; }
    /// Just the quads of Commands(), in order.
    std::vector<QuadDraw> Quads() const;
    Color LastClear() const { return clear_; }
    std::size_t TextureCount() const { return textures_; }

private:
    void DoCreateTexture(std::uint32_t, const PixelBuffer&) override { ++textures_; }
    void DoDestroyTexture(std::uint32_t) override { --textures_; }
    void DoBeginFrame(Color clear) override { clear_ = clear; commands_.clear(); }
    void DoDrawQuad(const QuadDraw& quad) override { commands_.emplace_back(quad); }
    void DoDrawLine(const LineDraw& line) override { commands_.emplace_back(line); }
    void DoFillRect(const Rect& rect, Color color) override { commands_.emplace_back(FillCommand{rect, color}); }
    void DoBeginMasked(MaskInteraction interaction, std::span<const QuadDraw> masks) override {
        commands_.emplace_back(MaskBegin{interaction, {masks.begin(), masks.end()}});
    }
    void DoEndMasked() override { commands_.emplace_back(MaskEnd{}); }
    void DoPresent() override {}

    RenderView view_;
    Color clear_ = Color::clear();
    std::size_t textures_ = 0;
    std::vector<Command> commands_;
};

}  // namespace vel
