/*
 * Draws textured quads, soft-edged lines and filled rectangles on an SDL_Renderer, straight to the
 * frame or into a masked group. Attach comes first, since it takes the renderer and decides how
 * masks are cut. While a group is open, draws land in a scratch texture and widen its bounds;
 * closing it draws the masks into a second texture, cuts one by the other and lays the result over
 * the frame. Which render target is selected is shared state in SDL, so the helpers that change it
 * depend on BackToFrame being called before the frame is drawn on again.
 */
#include "platform/render/SdlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <SDL.h>

#include "platform/core/Log.h"

namespace vel {
namespace {

// SDL_DestroyRenderer frees its textures itself, so a pointer still held after that would be
// destroyed twice. Detach exists to prevent this.
struct TextureFree {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureFree>;

// Pixel bounds accumulated while a masked group draws, so only that part is composited.
struct Bounds {
    // The start values are inverted, so the first Add replaces all four. A single unpadded point
    // still counts as empty, because its box has no area.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    void Add(float x, float y, float pad = 0) {
        x0 = std::min(x0, x - pad); y0 = std::min(y0, y - pad);
        x1 = std::max(x1, x + pad); y1 = std::max(y1, y + pad);
    }
    // Boxes that do not overlap come out inverted, which empty() reports: 0..10 with 20..30 gives
    // x0 = 20 and x1 = 10.
    void Intersect(const Bounds& o) {
        x0 = std::max(x0, o.x0); y0 = std::max(y0, o.y0);
        x1 = std::min(x1, o.x1); y1 = std::min(y1, o.y1);
    }
    // Whole pixels with a one-pixel margin for filtering, clipped to the output.
    SDL_Rect ToRect(int width, int height) const {
        // Call this on non-empty bounds, since the 1e30 start values do not fit an int. A span of
        // 10.2..20.3 becomes 9..22, which is 13 pixels wide.
        int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1), iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        int ix1 = std::min(width, static_cast<int>(std::ceil(x1)) + 1), iy1 = std::min(height, static_cast<int>(std::ceil(y1)) + 1);
        // A box wholly off the output would give a negative size here; it becomes zero, which
        // DoEndMasked takes as nothing to composite.
        return {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
    }
};

// Box around the rotated quad, from its half extents projected on each axis. A 100x50 quad turned
// by 90 degrees has ex = 25 and ey = 50. The absolute values make mirrored sizes and the direction
// of the turn irrelevant.
Bounds QuadBounds(const QuadDraw& q) {
    float a = q.rotation * Mathf::Deg2Rad, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    float hw = std::fabs(q.size.x) * 0.5f, hh = std::fabs(q.size.y) * 0.5f;
    float ex = hw * c + hh * s, ey = hw * s + hh * c;
    Bounds b;
    b.Add(q.center.x - ex, q.center.y - ey);
    b.Add(q.center.x + ex, q.center.y + ey);
    return b;
}

// Rounds to nearest, so 0.5 becomes 128; values outside 0..1 are clamped first, as the cast to
// Uint8 would wrap them.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c, float alphaScale = 1) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a * alphaScale)}; }

// Keeps (inside) or removes (outside) the group where the mask has alpha: dst *= srcA or 1-srcA.
SDL_BlendMode CutMode(MaskInteraction interaction) {
    // Colour and alpha take the same factor, so a premultiplied group stays premultiplied after
    // the cut. Where the mask's alpha is 0.25, VisibleInside keeps a quarter of the group and
    // VisibleOutside three quarters.
    auto factor = interaction == MaskInteraction::VisibleInside ? SDL_BLENDFACTOR_SRC_ALPHA : SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, factor, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, factor, SDL_BLENDOPERATION_ADD);
}

// A group drawn on transparent black holds premultiplied colour; this puts it over the frame.
SDL_BlendMode PremultipliedOver() {
    // Ordinary blending would multiply the colour by its alpha a second time: red 1.0 at alpha 0.5
    // is stored as 0.5 and would arrive as 0.25.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

}  // namespace

// State behind the device. The textures belong to it, the renderer does not, and the two
// capability flags keep the values Attach gave them.
struct SdlRenderDevice::Impl {
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<std::uint32_t, TexturePtr> textures;
    bool masksOnRenderer = false;
    bool softwareRenderer = false;

    // The open masked group.
    bool grouping = false;
    // These three describe one group, from DoBeginMasked until DoEndMasked. The masks are copied
    // because they are not drawn until the group closes.
    MaskInteraction interaction = MaskInteraction::VisibleInside;
    std::vector<QuadDraw> masks;
    Bounds groupBounds;
    // The view's rectangle in the current frame, kept so that BackToFrame can apply it again after
    // a group.
    SDL_Rect clip{};
    bool clipping = false;
    // Output-sized scratch textures, made on first use and when the output size changes.
    TexturePtr group, mask, cut;
    // Size the scratch textures were last made for; it also limits the region that DoEndMasked
    // composites.
    int scratchWidth = 0, scratchHeight = 0;

    // Null for an unknown id, including one whose texture could not be created; callers then skip
    // the draw.
    SDL_Texture* Find(std::uint32_t id) const {
        auto it = textures.find(id);
        return it == textures.end() ? nullptr : it->second.get();
    }

    // Tint and alpha are stored on the SDL texture, which many quads may share, so they are set
    // again for each draw.
    void Copy(SDL_Texture* texture, const QuadDraw& q) const {
        SDL_SetTextureColorMod(texture, Byte(q.tint.r), Byte(q.tint.g), Byte(q.tint.b));
        SDL_SetTextureAlphaMod(texture, Byte(q.tint.a));
        int flip = SDL_FLIP_NONE;
        // A negative size mirrors the quad, and together with the flip flag it cancels out: flipX
        // with a width of -40 draws 40 wide and unmirrored.
        if (q.flipX != (q.size.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
        if (q.flipY != (q.size.y < 0)) flip |= SDL_FLIP_VERTICAL;
        float w = std::fabs(q.size.x), h = std::fabs(q.size.y);
        SDL_FRect dst{q.center.x - w * 0.5f, q.center.y - h * 0.5f, w, h};
        // At its own size on whole pixels a texture is copied, not resampled, on either renderer.
        if (DrawsAtTextureSize(q)) {
            // With a centre at 10.3 and a 16 pixel texture the left edge is 2.3, which is rounded
            // to 2.
            w = static_cast<float>(q.texture.width);
            h = static_cast<float>(q.texture.height);
            dst = {std::round(q.center.x - w * 0.5f), std::round(q.center.y - h * 0.5f), w, h};
        }
        // The software renderer's filtered rotation costs about 0.8 ms a quad at 720x1280, the
        // unfiltered one a fifth of that; the baked edges are already soft, so it looks the same.
        if (softwareRenderer) SDL_SetTextureScaleMode(texture, q.rotation == 0 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        if (q.rotation == 0 && flip == SDL_FLIP_NONE) {
            SDL_RenderCopyF(renderer, texture, nullptr, &dst);  // skips the rotation pass
            return;
        }
        // SDL turns clockwise on a y-down screen; ours turns the way the world does.
        SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -q.rotation, nullptr, static_cast<SDL_RendererFlip>(flip));
    }

    // Returns true when the scratch textures fit this size. `group` doubles as the ready flag: it
    // is reset on failure, so the next masked group tries again instead of using a partial set.
    bool MakeScratch(int width, int height) {
        if (group && scratchWidth == width && scratchHeight == height) return true;
        auto make = [&](int access, Uint32 format) {
            TexturePtr t(SDL_CreateTexture(renderer, format, access, width, height));
            if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
            return t;
        };
        group = make(SDL_TEXTUREACCESS_TARGET, SDL_PIXELFORMAT_ARGB8888);
        mask = make(SDL_TEXTUREACCESS_TARGET, SDL_PIXELFORMAT_ARGB8888);
        cut = masksOnRenderer ? nullptr : make(SDL_TEXTUREACCESS_STREAMING, SDL_PIXELFORMAT_RGBA32);  // filled from the CPU
        scratchWidth = width;
        scratchHeight = height;
        if (group && mask && (masksOnRenderer || cut)) return true;
        Log::Errorf("render: cannot make mask textures of {}x{}: {}", width, height, SDL_GetError());
        group.reset();
        return false;
    }

    // Leaves the target selected, and its callers count on that: what they draw next goes into
    // this texture. Transparent black is the start that premultiplied accumulation needs.
    void ClearTarget(SDL_Texture* target) const {
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
    }

    void BackToFrame() {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, clipping ? &clip : nullptr);
    }

    // Returns tightly packed RGBA rows, region.w * 4 bytes each. The texture stays selected as the
    // target, so the caller has to switch back before drawing on the frame.
    std::vector<std::uint8_t> ReadRegion(SDL_Texture* target, const SDL_Rect& region) const {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(region.w) * region.h * 4);
        SDL_SetRenderTarget(renderer, target);
        SDL_RenderReadPixels(renderer, &region, SDL_PIXELFORMAT_RGBA32, pixels.data(), region.w * 4);
        return pixels;
    }

    // The renderer cannot cut by alpha: read the group and the mask back, un-premultiply the
    // group, scale its alpha by the mask's, and draw the result as an ordinary blended texture.
    void CutOnCpu(const SDL_Rect& region) {
        auto g = ReadRegion(group.get(), region);
        auto m = ReadRegion(mask.get(), region);
        bool inside = interaction == MaskInteraction::VisibleInside;
        for (std::size_t i = 0; i < g.size(); i += 4) {
            unsigned a = g[i + 3];
            // Nothing was drawn here, and the division below needs a non-zero alpha.
            if (a == 0) continue;
            // Rounded division with a cap, because blending can round a colour above its alpha.
            // Colour 64 at alpha 128 gives 128; colour 129 at alpha 128 would give 257 and is held
            // at 255.
            for (int c = 0; c < 3; ++c) g[i + c] = static_cast<std::uint8_t>(std::min(255u, (g[i + c] * 255u + a / 2) / a));
            unsigned keep = inside ? m[i + 3] : 255u - m[i + 3];
            // With alpha 128 and a mask alpha of 128, keeping the inside gives (128 * 128 + 127) /
            // 255 = 64.
            g[i + 3] = static_cast<std::uint8_t>((a * keep + 127) / 255);
        }
        // Just this region is refreshed. The rest of the texture may hold an older group, so the
        // copy below must use the same rectangle.
        SDL_UpdateTexture(cut.get(), &region, g.data(), region.w * 4);
        BackToFrame();
        SDL_SetTextureBlendMode(cut.get(), SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, cut.get(), &region, &region);
    }

    // Multiplies the group by the mask in place, then composites it. Group pixels outside the
    // region have not been cut, so both copies must share one rectangle.
    void CutOnRenderer(const SDL_Rect& region) {
        SDL_SetRenderTarget(renderer, group.get());
        SDL_SetTextureBlendMode(mask.get(), CutMode(interaction));
        SDL_RenderCopy(renderer, mask.get(), &region, &region);
        BackToFrame();
        SDL_SetTextureBlendMode(group.get(), PremultipliedOver());
        SDL_RenderCopy(renderer, group.get(), &region, &region);
    }
};

SdlRenderDevice::SdlRenderDevice() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it. A derived class that
// destroys its renderer in its own destructor must call Detach there, since this one runs later.
SdlRenderDevice::~SdlRenderDevice() = default;

SDL_Renderer* SdlRenderDevice::renderer() const { return impl_->renderer; }

bool SdlRenderDevice::MasksOnRenderer() const { return impl_->masksOnRenderer; }

// Tests the renderer with a one-pixel target texture: SDL refuses a custom blend mode that the
// back end cannot do. Unless both cut modes and the compositing mode are accepted, masks are cut
// on the CPU.
void SdlRenderDevice::Attach(SDL_Renderer* renderer) {
    impl_->renderer = renderer;
    SDL_RendererInfo info{};
    impl_->softwareRenderer = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    TexturePtr probe(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1));
    impl_->masksOnRenderer = probe && SDL_RenderTargetSupported(renderer) &&
                             SDL_SetTextureBlendMode(probe.get(), CutMode(MaskInteraction::VisibleInside)) == 0 &&
                             SDL_SetTextureBlendMode(probe.get(), CutMode(MaskInteraction::VisibleOutside)) == 0 &&
                             SDL_SetTextureBlendMode(probe.get(), PremultipliedOver()) == 0;
}

// The scratch textures have no id and are not in the texture map, so they are released one by one.
void SdlRenderDevice::Detach() {
    DestroyAllTextures();
    impl_->group.reset();
    impl_->mask.reset();
    impl_->cut.reset();
}

// On failure the error is logged and no texture is stored, so quads that use this id are skipped.
void SdlRenderDevice::DoCreateTexture(std::uint32_t id, const PixelBuffer& pixels) {
    // ARGB8888 is the software renderer's own format: blits from it take the fast paths.
    TexturePtr texture(SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         pixels.width(), pixels.height()));
    if (!texture) {
        Log::Errorf("render: cannot make a {}x{} texture: {}", pixels.width(), pixels.height(), SDL_GetError());
        return;
    }
    // Both formats take four bytes a pixel, so the source pitch also serves for the converted
    // copy.
    std::vector<std::uint8_t> argb(static_cast<std::size_t>(pixels.pitch()) * pixels.height());
    SDL_ConvertPixels(pixels.width(), pixels.height(), SDL_PIXELFORMAT_RGBA32, pixels.data(), pixels.pitch(),
                      SDL_PIXELFORMAT_ARGB8888, argb.data(), pixels.pitch());
    SDL_UpdateTexture(texture.get(), nullptr, argb.data(), pixels.pitch());
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    // Storing under an id already in use frees the texture that was there.
    impl_->textures[id] = std::move(texture);
}

void SdlRenderDevice::DoDestroyTexture(std::uint32_t id) { impl_->textures.erase(id); }

// Clears the whole output, fills the view and then sets the clip, so that later draws cannot spill
// into the bars. A 720-wide view centred in a 1440-wide output leaves a bar of 360 pixels on each
// side.
void SdlRenderDevice::DoBeginFrame(Color clear) {
    auto view = View();
    SDL_Renderer* r = impl_->renderer;
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    // With blending off, the clear colour replaces the black beneath it even if its alpha is below
    // one.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    // Clearing ignores the viewport, so the bars are cleared black and the view filled after.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    auto c = ToSdl(clear);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_FRect inner{view.viewport.x, view.viewport.y, view.viewport.width, view.viewport.height};
    SDL_RenderFillRectF(r, &inner);
    impl_->clip = {static_cast<int>(view.viewport.x), static_cast<int>(view.viewport.y),
                   static_cast<int>(std::lround(view.viewport.width)), static_cast<int>(std::lround(view.viewport.height))};
    impl_->clipping = view.viewport.width < view.outputWidth || view.viewport.height < view.outputHeight;
    SDL_RenderSetClipRect(r, impl_->clipping ? &impl_->clip : nullptr);
}

void SdlRenderDevice::DoDrawQuad(const QuadDraw& quad) {
    SDL_Texture* texture = impl_->Find(quad.texture.id);
    if (!texture) return;
    // The group's bounds decide what gets composited; a quad left out of them could be missing
    // from the frame.
    if (impl_->grouping) {
        auto b = QuadBounds(quad);
        impl_->groupBounds.Add(b.x0, b.y0);
        impl_->groupBounds.Add(b.x1, b.y1);
    }
    impl_->Copy(texture, quad);
}

// Builds a mesh with four vertices across the line at each point and three bands of triangles
// between neighbouring points. Width and colour follow the distance travelled, not the point
// index.
void SdlRenderDevice::DoDrawLine(const LineDraw& line) {
    std::vector<Vector2> pts;
    // Points within 0.001 of the last one kept are dropped, as a segment without length has no
    // direction.
    for (auto p : line.points)
        if (pts.empty() || Vector2::Distance(pts.back(), p) > 1e-3f) pts.push_back(p);
    // A loop needs three distinct points. Its first point is repeated at the end, so the closing
    // segment is built like the others.
    bool loop = line.loop && pts.size() >= 3;
    if (loop) pts.push_back(pts.front());
    if (pts.size() < 2) return;

    std::vector<float> along(pts.size(), 0.0f);
    // Points (0,0), (30,0) and (30,10) give 0, 30 and 40, so t is 0, 0.75 and 1.
    for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vector2::Distance(pts[i - 1], pts[i]);
    const float total = along.back();
    const std::size_t n = pts.size();
    auto direction = [&](std::size_t i) { return (pts[i + 1] - pts[i]).Normalized(); };  // segment i

    std::vector<SDL_Vertex> vertices;
    vertices.reserve(n * 4);
    for (std::size_t i = 0; i < n; ++i) {
        // An open end uses its one segment for both directions. In a loop the first and last rows
        // each take the other end's segment, so they coincide and the seam is mitred like any
        // bend.
        Vector2 in = i > 0 ? direction(i - 1) : (loop ? direction(n - 2) : direction(0));
        Vector2 out = i + 1 < n ? direction(i) : (loop ? direction(0) : direction(n - 2));
        Vector2 tangent = (in + out).Normalized();
        // Where the line doubles straight back the two directions cancel out, so the outgoing one
        // decides.
        if (tangent == Vector2{}) tangent = out;
        Vector2 normal{-tangent.y, tangent.x};
        // Mitre joins keep the width across a bend; capped so sharp turns do not spike.
        float cosHalf = std::max(Vector2::Dot(normal, Vector2{-out.y, out.x}), 0.5f);
        float t = total > 0 ? along[i] / total : 0.0f;
        float half = Mathf::LerpUnclamped(line.startWidth, line.endWidth, t) * 0.5f;
        // Soft edge: full colour to half-0.5 px, fading to nothing at half+0.5 px; a line thinner
        // than a pixel keeps a faint core in proportion to its width.
        float core = std::max(half - 0.5f, 0.0f), rim = half + 0.5f;
        // A width of 4 gives core 1.5, rim 2.5 and core alpha 1; a width of 0.4 gives core 0, rim
        // 0.7 and core alpha 0.4.
        float coreAlpha = std::min(half * 2.0f, 1.0f);
        Color color = line.colors.Evaluate(t);
        SDL_Color solid = ToSdl(color, coreAlpha), clear = ToSdl(color, 0);
        // The index code below relies on this order from one rim to the other, four vertices for
        // each point.
        for (auto [offset, c] : {std::pair{rim, clear}, {core, solid}, {-core, solid}, {-rim, clear}}) {
            // At a right-angle bend cosHalf is about 0.707, so an offset of 2 becomes 2.83 along
            // the mitre. The 0.5 floor limits the stretch to twice the offset.
            Vector2 p = pts[i] + normal * (offset / cosHalf);
            vertices.push_back({{p.x, p.y}, c, {0, 0}});
            if (impl_->grouping) impl_->groupBounds.Add(p.x, p.y, 1);
        }
    }
    std::vector<int> indices;
    indices.reserve((n - 1) * 18);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // a and b are the first vertices of this row and the next. For i = 0 and k = 0 the two
        // triangles are 0, 1, 4 and 1, 5, 4.
        int a = static_cast<int>(i * 4), b = a + 4;
        for (int k = 0; k < 3; ++k) {
            for (int index : {a + k, a + k + 1, b + k, a + k + 1, b + k + 1, b + k}) indices.push_back(index);
        }
    }
    SDL_RenderGeometry(impl_->renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlRenderDevice::DoFillRect(const Rect& rect, Color color) {
    if (impl_->grouping) {
        impl_->groupBounds.Add(rect.x, rect.y);
        impl_->groupBounds.Add(rect.x + rect.width, rect.y + rect.height);
    }
    auto c = ToSdl(color);
    // DoBeginFrame and ClearTarget leave the draw blend mode at NONE, so blending is switched on
    // here for each fill.
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, c.a);
    SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(impl_->renderer, &r);
}

// One group can be open at a time, as there is a single group texture and mask list. If the
// scratch textures fail, `grouping` stays false and DoEndMasked returns at once.
void SdlRenderDevice::DoBeginMasked(MaskInteraction interaction, std::span<const QuadDraw> masks) {
    auto view = View();
    if (!impl_->MakeScratch(view.outputWidth, view.outputHeight)) return;  // draws go straight to the frame
    impl_->grouping = true;
    impl_->interaction = interaction;
    impl_->masks.assign(masks.begin(), masks.end());
    impl_->groupBounds = {};
    // Comes last and leaves the group texture selected, which is what redirects the draws that
    // follow.
    impl_->ClearTarget(impl_->group.get());
}

void SdlRenderDevice::DoEndMasked() {
    if (!impl_->grouping) return;
    impl_->grouping = false;
    Bounds maskBounds;
    impl_->ClearTarget(impl_->mask.get());
    // Taken by value, since the tint and flips are changed for drawing.
    for (auto quad : impl_->masks) {
        SDL_Texture* texture = impl_->Find(quad.texture.id);
        if (!texture) continue;
        // A mask counts by its texture's alpha, so its own tint must not weaken the cut.
        quad.tint = Color::white();
        quad.flipX = quad.flipY = false;
        impl_->Copy(texture, quad);
        auto b = QuadBounds(quad);
        maskBounds.Add(b.x0, b.y0);
        maskBounds.Add(b.x1, b.y1);
    }
    Bounds region = impl_->groupBounds;
    // Nothing outside the masks can survive an inside cut, so the region shrinks: group 0..100
    // with masks 50..150 leaves 50..100. An outside cut keeps the whole group. If no mask has a
    // texture, inside shows nothing and outside shows the group uncut.
    if (impl_->interaction == MaskInteraction::VisibleInside) region.Intersect(maskBounds);
    SDL_Rect rect = region.empty() ? SDL_Rect{} : region.ToRect(impl_->scratchWidth, impl_->scratchHeight);
    if (rect.w <= 0 || rect.h <= 0) {
        // The mask texture is still the target, so the frame must be selected again even when
        // there is nothing to composite.
        impl_->BackToFrame();
        return;
    }
    if (impl_->masksOnRenderer) impl_->CutOnRenderer(rect);
    else impl_->CutOnCpu(rect);
}

// SDL does not promise the frame's contents after presenting, so a ReadPixels meant for this frame
// belongs before it.
void SdlRenderDevice::DoPresent() { SDL_RenderPresent(impl_->renderer); }

// Sizes the buffer in real pixels, because the viewport is reported in scaled units: 720x1280 at
// scale 0.5 reads back as 360x640. An empty viewport or a failed read gives nullopt.
std::optional<PixelBuffer> SdlRenderDevice::ReadPixels() {
    SDL_Renderer* r = impl_->renderer;
    SDL_Rect viewport;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(r, &viewport);
    SDL_RenderGetScale(r, &sx, &sy);
    PixelBuffer out(static_cast<int>(std::lround(viewport.w * sx)), static_cast<int>(std::lround(viewport.h * sy)));
    if (out.empty()) return std::nullopt;
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), out.pitch()) != 0) {
        Log::Errorf("render: cannot read the frame back: {}", SDL_GetError());
        return std::nullopt;
    }
    return out;
}

}  // namespace vel
