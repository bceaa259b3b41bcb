/*
 * Shows the last log lines by reading a ring on each draw of a screen overlay. Awake makes a ring
 * and adds it as a log sink unless one was given before. It also adds the overlay, which asks
 * shown() each time, so showing and hiding only flip a flag. The texture of each line is kept
 * between draws and released once the line leaves the view.
 */
#include "platform/ui/LogViewer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/scene/RenderSystem.h"
#include "platform/ui/Canvas.h"

namespace vel {

VEL_REGISTER_COMPONENT(vel::LogViewer);

void LogViewer::Fields(FieldVisitor& f) {
    f("maxLines", maxLines)("fontSize", fontSize)("visible", visible)("background", background);
}

void LogViewer::Methods(MethodVisitor& m) {
    m("Show", [this] { Show(); });
    m("Hide", [this] { Hide(); });
    m("Toggle", [this] { Toggle(); });
}

Color LogViewer::LevelColor(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return {1, 0.85f, 0.3f, 1};
        case LogLevel::Error: return {1, 0.4f, 0.4f, 1};
        default: return {0.92f, 0.92f, 0.92f, 1};
    }
}

void LogViewer::Awake() {
    if (!ring_) {
        // Made for at least 200 lines even when 20 are shown, so raising maxLines later can bring
        // up older ones.
        ring_ = std::make_shared<LogRing>(static_cast<std::size_t>(std::max(200, maxLines)));
        ownRing_ = true;
        Log::AddSink(ring_);
    }
    overlay_ = RenderSystem::Of(engine()).AddOverlay(kOverlayOrder, [this](RenderContext& c) {
        if (shown()) Draw(c);
    });
}

void LogViewer::SetRing(std::shared_ptr<LogRing> ring) {
    // This must come before the new ring is stored, since the old pointer is needed to remove its
    // sink. A ring that was given, not made here, stays with the log.
    DetachRing();
    ring_ = std::move(ring);
}

void LogViewer::DetachRing() {
    if (ring_ && ownRing_) Log::RemoveSink(ring_);
    ownRing_ = false;
    ring_.reset();
}

void LogViewer::OnDestroy() {
    DetachRing();
    // The overlay's callback holds a pointer to this viewer, so it must be removed before the
    // viewer is gone.
    if (overlay_ && engine().HasStatic<RenderSystem>()) RenderSystem::Of(engine()).RemoveOverlay(overlay_);
    overlay_ = 0;
    for (auto& [key, texture] : lineTextures_) texture->Release(engine());
    lineTextures_.clear();
}

std::vector<LogLine> LogViewer::VisibleLines() const {
    if (!ring_) return {};
    std::vector<LogLine> lines = ring_->Lines();
    std::size_t keep = static_cast<std::size_t>(std::max(0, maxLines));
    if (lines.size() > keep) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(keep));
    return lines;
}

void LogViewer::Draw(RenderContext& context) {
    std::vector<LogLine> lines = VisibleLines();
    // With fontSize 16 a line is 22.4 rounded up to 23, so 20 lines and two pads of 8 make a box
    // 476 reference pixels high.
    const float pad = 8, lineHeight = std::ceil(fontSize * 1.4f);
    float scale = context.view().Scale();
    float height = pad * 2 + lineHeight * static_cast<float>(lines.size());
    Vector2 topLeft = context.ScreenToPixels({0, Canvas::kHeight});
    context.device().FillRect({topLeft.x, topLeft.y, Canvas::kWidth * scale, height * scale}, background);

    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    style.boxWidth = static_cast<int>((Canvas::kWidth - 2 * pad) * scale);
    style.boxHeight = static_cast<int>(lineHeight * scale);
    style.verticalAlign = TextVerticalAlign::Middle;

    std::map<std::string, std::unique_ptr<UiTextTexture>> used;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string key = std::to_string(static_cast<int>(lines[i].level)) + lines[i].text;
        auto it = lineTextures_.find(key);
        auto& slot = used[key];
        // A line repeated in the view finds its slot already filled and shares the texture.
        // Otherwise the last draw's texture is moved over and its old entry erased, so what is
        // left in lineTextures_ after the loop is what this draw did not use.
        if (!slot) slot = it != lineTextures_.end() ? std::move(it->second) : std::make_unique<UiTextTexture>();
        if (it != lineTextures_.end()) lineTextures_.erase(it);
        Texture texture = slot->Get(context, lines[i].text, style, Describe());
        if (!texture) continue;
        QuadDraw q;
        q.texture = texture;
        q.size = {static_cast<float>(style.boxWidth), static_cast<float>(style.boxHeight)};
        q.center = {topLeft.x + pad * scale + q.size.x / 2,
                    topLeft.y + (pad + lineHeight * static_cast<float>(i)) * scale + q.size.y / 2};
        q.tint = LevelColor(lines[i].level);
        context.device().DrawQuad(slot->InkQuad(q));
    }
    for (auto& [key, texture] : lineTextures_) texture->Release(engine());  // lines scrolled away
    lineTextures_ = std::move(used);
}

}  // namespace vel
