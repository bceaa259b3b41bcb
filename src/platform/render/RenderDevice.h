#pragma once
// The one drawing interface of the engine. Renderers (sprites, lines, UI, labels, skeletons)
// sort themselves and call it in draw order; each back end turns the calls into pixels:
// SdlWindowDevice (a window), SoftwareDevice (a surface, for headless screenshots) and
// NullDevice (nothing, for logic tests). All positions are output pixels, origin top left.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ColorGradient.h"
#include "platform/render/PixelBuffer.h"
#include "platform/render/RenderView.h"
#include "platform/render/Texture.h"

namespace vel {

/// A texture drawn as a rotated rectangle.
struct QuadDraw {
    Texture texture;
    Vector2 center;           ///< output pixels
    Vector2 size;             ///< output pixels; the texture is stretched to it
    float rotation = 0;       ///< degrees, counter-clockwise as seen on screen
    bool flipX = false, flipY = false;
    Color tint = Color::white();  ///< multiplies the texture's colour and alpha
};

/// True when the quad's size is its texture's to within a pixel: back ends then draw it at the
/// texture's own size on whole pixels, so it is copied, not scaled.
bool DrawsAtTextureSize(const QuadDraw& quad);

/// A polyline drawn as a strip of triangles with a soft one-pixel edge.
struct LineDraw {
    std::vector<Vector2> points{};  ///< output pixels; fewer than two draws nothing
    float startWidth = 1, endWidth = 1;  ///< pixels, interpolated along the length
    ColorGradient colors{};       ///< along the length, 0 at the first point
    bool loop = false;            ///< joins the last point back to the first
};

/// How a masked group shows against the union of its mask quads' alpha.
enum class MaskInteraction { VisibleInside, VisibleOutside };

struct RenderStats {
    std::uint64_t frames = 0, quads = 0, lines = 0, rects = 0, maskGroups = 0;
    std::uint64_t scaledQuads = 0;  ///< quads drawn at another size than their texture's
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// Current drawing space; may change between frames when a window is resized.
    virtual RenderView View() const = 0;

    /// Uploads an image; the device owns the texture until DestroyTexture or its own end.
    /// An empty image gives an empty handle.
    Texture CreateTexture(const PixelBuffer& pixels);
    /// A PNG file through SDL_image; an empty handle and an error line naming the file if it
    /// cannot be read.
    Texture LoadPng(const std::string& path);
    void DestroyTexture(Texture texture);
    bool IsAlive(Texture texture) const;

    void BeginFrame(Color clear);
    void DrawQuad(const QuadDraw& quad);
    void DrawLine(const LineDraw& line);
    /// A filled rectangle in output pixels, blended by the colour's alpha (fades, bars).
    void FillRect(const Rect& rect, Color color);
    /// Draws after this call, up to EndMasked, show only inside (or only outside) the union of
    /// `masks` (their textures' alpha; tint and flip are ignored for masks). Groups do not
    /// nest: a second Begin before End is refused with an error line.
    void BeginMasked(MaskInteraction interaction, std::span<const QuadDraw> masks);
    void EndMasked();
    void Present();

    /// The frame drawn so far, in output pixels, read back before Present; nothing if the
    /// device keeps no pixels.
    virtual std::optional<PixelBuffer> ReadPixels() = 0;
    /// Writes ReadPixels() as PNG; false (and an error line) if it cannot.
    bool SavePng(const std::string& path);

    const RenderStats& Stats() const { return stats_; }

protected:
    RenderDevice() = default;

    virtual void DoCreateTexture(std::uint32_t id, const PixelBuffer& pixels) = 0;
    virtual void DoDestroyTexture(std::uint32_t id) = 0;
    virtual void DoBeginFrame(Color clear) = 0;
    virtual void DoDrawQuad(const QuadDraw& quad) = 0;
    virtual void DoDrawLine(const LineDraw& line) = 0;
    virtual void DoFillRect(const Rect& rect, Color color) = 0;
    virtual void DoBeginMasked(MaskInteraction interaction, std::span<const QuadDraw> masks) = 0;
    virtual void DoEndMasked() = 0;
    virtual void DoPresent() = 0;

    /// Releases every texture still alive: call from the back end's destructor.
    void DestroyAllTextures();

private:
    std::uint32_t nextId_ = 1;
    std::vector<std::uint32_t> alive_;  // sorted
    bool inMask_ = false;
    int refusedGroups_ = 0;  // nested Begins refused, each waiting for its End
    RenderStats stats_;
};

}  // namespace vel
