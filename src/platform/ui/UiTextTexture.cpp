#include "platform/ui/UiTextTexture.h"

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
    key_ = std::move(key);
    texture_ = {};
    if (text.empty()) return texture_;
    try {
        auto image = context.text().Render(text, style);
        ++renders_;
        if (image->Empty()) return texture_;
        PixelBuffer pixels(image->width, image->height);
        std::memcpy(pixels.data(), image->pixels.data(), image->pixels.size());
        texture_ = device_->CreateTexture(pixels);
    } catch (const std::exception& e) {
        Log::Errorf("{}: cannot draw the text: {}", owner, e.what());
    }
    return texture_;
}

void UiTextTexture::Release(Engine& engine) {
    if (texture_ && engine.HasStatic<RenderSystem>() && RenderSystem::Of(engine).device() == device_)
        device_->DestroyTexture(texture_);
    texture_ = {};
    device_ = nullptr;
    key_.clear();
}

}  // namespace vel
