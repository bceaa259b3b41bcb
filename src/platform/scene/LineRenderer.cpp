#include "platform/scene/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/scene/RenderSystem.h"

VEL_REGISTER_COMPONENT(vel::LineRenderer);

namespace vel {

void LineRenderer::set_positionCount(int count) {
    if (count < 0) throw std::out_of_range("LineRenderer.positionCount: " + std::to_string(count) + " is below 0");
    Vector3 fill = positions_.empty() ? Vector3{} : positions_.back();
    positions_.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("LineRenderer.SetPosition: index " + std::to_string(index) + " outside 0.." +
                                std::to_string(positionCount() - 1));
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        throw std::out_of_range("LineRenderer.GetPosition: index " + std::to_string(index) + " outside 0.." +
                                std::to_string(positionCount() - 1));
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }

ColorGradient LineRenderer::Colors() const {
    if (colorGradient && !colorGradient->stops.empty()) return *colorGradient;
    return ColorGradient::TwoColor(startColor, endColor);
}

void LineRenderer::Draw(RenderContext& context) {
    if (positions_.size() < 2) return;
    LineDraw line;
    line.points.reserve(positions_.size());
    for (Vector3 p : positions_) line.points.push_back(context.WorldToPixels(useWorldSpace ? p : transform().TransformPoint(p)));
    float ppu = context.PixelsPerUnit();
    line.startWidth = startWidth * ppu;
    line.endWidth = endWidth * ppu;
    line.colors = Colors();
    line.loop = loop;
    context.device().DrawLine(line);
}

void LineRenderer::Fields(FieldVisitor& f) {
    f.Visit("positionCount", field::Int{[this] { return static_cast<std::int64_t>(positions_.size()); },
                                        [this](std::int64_t n) { set_positionCount(static_cast<int>(n)); }, 0,
                                        1 << 20});
    f("positions", positions_);
    f("useWorldSpace", useWorldSpace);
    f("startWidth", startWidth);
    f("endWidth", endWidth);
    f("startColor", startColor);
    f("endColor", endColor);
    f("colorGradient", colorGradient);
    f("loop", loop);
    Renderer::Fields(f);
}

}  // namespace vel
