/*
 * The shared front of the render back ends: public calls count, check and filter, then hand what
 * is left to the Do... overrides. Live texture ids are kept here, so a quad with a destroyed
 * texture never reaches a back end. Mask state is kept here as well, so back ends see one group at
 * a time, closed before the next frame begins or is presented.
 */
#include "platform/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/PngFile.h"

namespace vel {

// Absolute sizes let a negative size count as well. The limit is exclusive: for a 64-pixel texture
// 64.9 passes and 65 does not.
bool DrawsAtTextureSize(const QuadDraw& quad) {
    return std::fabs(std::fabs(quad.size.x) - static_cast<float>(quad.texture.width)) < 1 &&
           std::fabs(std::fabs(quad.size.y) - static_cast<float>(quad.texture.height)) < 1;
}

Texture RenderDevice::CreateTexture(const PixelBuffer& pixels) {
    if (pixels.empty()) return {};
    std::uint32_t id = nextId_++;
    DoCreateTexture(id, pixels);
    alive_.push_back(id);  // ids only grow, so the list stays sorted
    return {id, pixels.width(), pixels.height()};
}

Texture RenderDevice::LoadPng(const std::string& path) {
    std::string error;
    auto pixels = LoadPngFile(path, error);
    if (!pixels) {
        Log::Error(error);
        return {};
    }
    return CreateTexture(*pixels);
}

void RenderDevice::DestroyTexture(Texture texture) {
    // An id that is unknown or already destroyed is ignored, so the back end releases each texture
    // once.
    auto it = std::lower_bound(alive_.begin(), alive_.end(), texture.id);
    if (it == alive_.end() || *it != texture.id) return;
    alive_.erase(it);
    DoDestroyTexture(texture.id);
}

bool RenderDevice::IsAlive(Texture texture) const {
    return texture && std::binary_search(alive_.begin(), alive_.end(), texture.id);
}

// Needs the back end's override of DoDestroyTexture, which is gone by the time the base destructor
// runs.
void RenderDevice::DestroyAllTextures() {
    for (auto id : alive_) DoDestroyTexture(id);
    alive_.clear();
}

void RenderDevice::BeginFrame(Color clear) {
    if (inMask_) {
        Log::Error("render: a masked group was left open at the end of the last frame");
        // Cleared first, or EndMasked would take this call as the end of a refused group and leave
        // the real one open.
        refusedGroups_ = 0;
        EndMasked();
    }
    ++stats_.frames;
    DoBeginFrame(clear);
}

void RenderDevice::DrawQuad(const QuadDraw& quad) {
    // Counted before the checks, so the total includes dropped quads; scaledQuads counts only
    // those passed on.
    ++stats_.quads;
    if (quad.tint.a <= 0 || quad.size.x == 0 || quad.size.y == 0 || !IsAlive(quad.texture)) return;
    if (!DrawsAtTextureSize(quad)) ++stats_.scaledQuads;
    DoDrawQuad(quad);
}

void RenderDevice::DrawLine(const LineDraw& line) {
    ++stats_.lines;
    // One positive width is enough, so a line may taper to nothing.
    if (line.points.size() < 2 || (line.startWidth <= 0 && line.endWidth <= 0)) return;
    DoDrawLine(line);
}

void RenderDevice::FillRect(const Rect& rect, Color color) {
    ++stats_.rects;
    if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    DoFillRect(rect, color);
}

void RenderDevice::BeginMasked(MaskInteraction interaction, std::span<const QuadDraw> masks) {
    if (inMask_) {
        Log::Error("render: masked groups do not nest; the inner group draws with the outer mask only");
        ++refusedGroups_;
        return;
    }
    inMask_ = true;
    ++stats_.maskGroups;
    DoBeginMasked(interaction, masks);
}

void RenderDevice::EndMasked() {
    // Refused groups end first, as they are the inner ones: after Begin, Begin, End, End the first
    // End only lowers the count from 1 to 0 and the second closes the mask.
    if (refusedGroups_ > 0) {
        --refusedGroups_;
        return;
    }
    if (!inMask_) return;
    inMask_ = false;
    DoEndMasked();
}

void RenderDevice::Present() {
    if (inMask_) {
        Log::Error("render: a masked group was still open at Present");
        refusedGroups_ = 0;
        EndMasked();
    }
    DoPresent();
}

bool RenderDevice::SavePng(const std::string& path) {
    auto pixels = ReadPixels();
    std::string error;
    // Both failures, no pixels and a failed write, leave their reason in error and share the log
    // line below.
    if (!pixels) error = "cannot write '" + path + "': this render device keeps no pixels";
    else if (SavePngFile(path, *pixels, error)) return true;
    Log::Error(error);
    return false;
}

}  // namespace vel
