/*
 * Keeps one rendered text as a texture and renders again only when the text, style or device
 * changes. The image's placement is kept beside it, so that a quad for the whole text box can be
 * narrowed to the part that has ink.
 */
#include "platform/ui/UiTextTexture.h"

#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/RenderSystem.h"
#include "platform/text/TextRenderer.h"

namespace vel {

Texture UiTextTexture::Get(RenderContext& context, std::string_view text, const TextStyle& style,
                           std::string_view owner) {
    std::string key = TextCache::Key(text, style);
    if (device_ == &context.device() && key == key_) return texture_;
    if (device_ == &context.device() && texture_) device_->DestroyTexture(texture_);
    device_ = &context.device();
    // Stored before rendering, so a text that fails is logged once and not retried until the key
    // or device changes.
    key_ = std::move(key);
    texture_ = {};
    if (text.empty()) return texture_;
    try {
        auto image = context.text().Render(text, style);
        ++renders_;
        placement_ = {};
        placement_.width = image->width;
        placement_.height = image->height;
        placement_.left = image->left;
        placement_.top = image->top;
        placement_.boxWidth = image->boxWidth;
        placement_.boxHeight = image->boxHeight;
        // Text without ink, such as spaces, may leave nothing to upload; the null texture is then
        // the cached answer.
        if (image->Empty()) return texture_;
        PixelBuffer pixels(image->width, image->height);
        std::memcpy(pixels.data(), image->pixels.data(), image->pixels.size());
        texture_ = device_->CreateTexture(pixels);
    } catch (const std::exception& e) {
        Log::Errorf("{}: cannot draw the text: {}", owner, e.what());
    }
    return texture_;
}

QuadDraw UiTextTexture::InkQuad(const QuadDraw& box) const { return InkQuad(box, placement_); }

QuadDraw UiTextTexture::InkQuad(const QuadDraw& box, const TextImage& image) {
    if (image.boxWidth <= 0 || image.boxHeight <= 0) return box;
    QuadDraw ink = box;
    // Box pixels to drawn pixels, with the mirror of a flip or a negative size.
    float sx = box.size.x / static_cast<float>(image.boxWidth), sy = box.size.y / static_cast<float>(image.boxHeight);
    // The flip applies to the offset only; the size below stays unmirrored because the copied quad
    // keeps its flip flags.
    float mx = box.flipX ? -sx : sx, my = box.flipY ? -sy : sy;
    // Offset from box centre to ink centre: in a box 100 wide drawn at 200, ink at left 10 and 20
    // wide gives (10 + 10 - 50) * 2 = -60.
    float ox = (image.left + image.width * 0.5f - image.boxWidth * 0.5f) * mx;
    float oy = (image.top + image.height * 0.5f - image.boxHeight * 0.5f) * my;
    // Counter-clockwise as seen on a y-down screen.
    float a = box.rotation * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    // At 90 degrees an offset of -60 in x becomes +60 in y, so the left end turns to the bottom.
    ink.center = {box.center.x + ox * c + oy * s, box.center.y - ox * s + oy * c};
    ink.size = {static_cast<float>(image.width) * sx, static_cast<float>(image.height) * sy};
    return ink;
}

void UiTextTexture::Release(Engine& engine) {
    // The stored device is called only if the render system still exists and still uses it;
    // otherwise the handle is just forgotten.
    if (texture_ && engine.HasStatic<RenderSystem>() && RenderSystem::Of(engine).device() == device_)
        device_->DestroyTexture(texture_);
    texture_ = {};
    device_ = nullptr;
    key_.clear();
}

}  // namespace vel
