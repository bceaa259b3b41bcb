#pragma once
// Rendered text uploaded once: the texture is remade only when the text, the style or the device
// changes, so an unchanged label costs one quad a frame.
#include <string>
#include <string_view>

#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/text/TextImage.h"
#include "platform/text/TextStyle.h"

namespace vel {

class Engine;
class RenderContext;
class RenderDevice;

class UiTextTexture {
public:
    UiTextTexture() = default;
    UiTextTexture(const UiTextTexture&) = delete;
    UiTextTexture& operator=(const UiTextTexture&) = delete;

    /// The texture for this text and style; an empty handle for empty text or when it cannot be
    /// drawn (logged once per change, naming `owner`).
    Texture Get(RenderContext& context, std::string_view text, const TextStyle& style, std::string_view owner);
    /// The texture holds only the text's ink: given the quad of the whole laid-out box, the quad
    /// of the ink's part of it (turned, flipped and scaled with the box).
    QuadDraw InkQuad(const QuadDraw& box) const;
    static QuadDraw InkQuad(const QuadDraw& box, const TextImage& image);
    /// Gives the texture back to the engine's device, if that device still exists.
    void Release(Engine& engine);
    /// How many times the text was drawn and uploaded.
    int renders() const { return renders_; }

private:
    std::string key_;
    RenderDevice* device_ = nullptr;
    Texture texture_;
    TextImage placement_;  // where the ink sits in the box; no pixels kept
    int renders_ = 0;
};

}  // namespace vel
