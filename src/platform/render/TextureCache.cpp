/*
 * Serves textures from two maps, one for baked shapes and one for PNG files, and asks the device
 * for a new one only on a miss. A missed shape is tracked in unsettled_, which decides between
 * Borrow and Bake. shapes_ holds the bakes and sizes_ lists their sizes per shape, so the two must
 * change together. frame_ drives both the settling count and the trimming, so NextFrame has to run
 * once per frame.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/FieldError.h"
#include "platform/render/ShapeBaker.h"

namespace vel {

TextureCache::TextureCache(RenderDevice& device, std::size_t budgetBytes) : device_(device), budget_(budgetBytes) {}

TextureCache::~TextureCache() { Clear(); }

int TextureCache::BakeSide(float pixels) {
    if (!(pixels < static_cast<float>(ShapeBaker::kMaxSide))) return ShapeBaker::kMaxSide;  // also NaN
    // Halves round away from zero, so 2.5 gives 3; 0.3 rounds to 0 and is lifted to 1.
    return std::clamp(static_cast<int>(std::lround(pixels)), 1, ShapeBaker::kMaxSide);
}

std::size_t TextureCache::KeyHash::operator()(const Key& key) const {
    return ShapeDescHash{}(key.shape) ^ (static_cast<std::size_t>(key.width) * 73856093u) ^
           (static_cast<std::size_t>(key.height) * 19349663u);
}

Texture TextureCache::Shape(const ShapeDesc& shape, float width, float height) {
    // A negative side, as in mirrored drawing, shares the bake of the positive one.
    Key key{shape, BakeSide(std::fabs(width)), BakeSide(std::fabs(height))};
    if (auto it = shapes_.find(key); it != shapes_.end()) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    auto since = unsettled_.try_emplace(key, Unsettled{frame_, frame_}).first;
    since->second.lastFrame = frame_;
    // The first frame counts too: a size first drawn in frame 10 settles in frame 12, as 12 - 10 +
    // 1 = 3.
    bool settled = frame_ - since->second.firstFrame + 1 >= static_cast<std::uint64_t>(kSettleFrames);
    // With no bake near enough to borrow, the shape is baked at once, so a new shape does not wait
    // to settle.
    if (!settled)
        if (const Entry* near = Borrow(key)) return near->texture;
    unsettled_.erase(since);
    return Bake(std::move(key));
}

// The bake of the same shape whose size is nearest, if it is within kMaxStretch on both axes.
const TextureCache::Entry* TextureCache::Borrow(const Key& key) {
    auto sizes = sizes_.find(key.shape);
    if (sizes == sizes_.end()) return nullptr;
    const Size* best = nullptr;
    float bestStretch = kMaxStretch;
    for (const Size& size : sizes->second) {
        float sx = static_cast<float>(std::max(size.width, key.width)) / static_cast<float>(std::min(size.width, key.width));
        float sy = static_cast<float>(std::max(size.height, key.height)) / static_cast<float>(std::min(size.height, key.height));
        // The worse axis decides. For a 100x100 key, a 112x100 bake stretches by 1.12 and passes,
        // while 113x100 gives 1.13 and does not.
        if (float stretch = std::max(sx, sy); stretch <= bestStretch) {
            bestStretch = stretch;
            best = &size;
        }
    }
    if (!best) return nullptr;
    Entry& entry = shapes_.at(Key{key.shape, best->width, best->height});
    // Borrowing counts as use, so Trim keeps this bake at the end of the frame.
    entry.lastFrame = frame_;
    return &entry;
}

Texture TextureCache::Bake(Key key) {
    PixelBuffer pixels;
    try {
        pixels = ShapeBaker::Bake(key.shape, key.width, key.height);
    } catch (const std::exception& e) {
        Log::Errorf("render: cannot bake {}: {}", ShapeKindName(key.shape.kind), e.what());
        return {};
    }
    Texture texture = device_.CreateTexture(pixels);
    ++bakes_;
    bakedBytes_ += static_cast<std::size_t>(key.width) * key.height * 4;
    // Must come before the next line, which moves the key away.
    sizes_[key.shape].push_back({key.width, key.height});
    shapes_.emplace(std::move(key), Entry{texture, frame_});
    return texture;
}

Texture TextureCache::File(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    return files_[path] = device_.LoadPng(path);
}

void TextureCache::NextFrame() {
    // Trims before frame_ advances, so that bakes used in the ending frame still count as current.
    Trim();
    // Only sizes drawn in the frame that ends stay unsettled: a gap starts their count again.
    std::erase_if(unsettled_, [&](const auto& item) { return item.second.lastFrame != frame_; });
    ++frame_;
}

// Erasing from shapes_ is left to the caller, because key may refer to the element stored there.
void TextureCache::Release(const Key& key, Texture texture) {
    bakedBytes_ -= static_cast<std::size_t>(key.width) * key.height * 4;
    device_.DestroyTexture(texture);
    auto sizes = sizes_.find(key.shape);
    std::erase(sizes->second, Size{key.width, key.height});
    if (sizes->second.empty()) sizes_.erase(sizes);
}

void TextureCache::Trim() {
    if (bakedBytes_ <= budget_) return;
    // Iterators can be collected and sorted because erasing one element of an unordered_map leaves
    // those to the others valid.
    std::vector<decltype(shapes_)::iterator> old;
    for (auto it = shapes_.begin(); it != shapes_.end(); ++it)
        if (it->second.lastFrame < frame_) old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastFrame < b->second.lastFrame; });
    for (auto it : old) {
        // Bakes used in this frame are not in the list, so the total can stay above the budget
        // after the loop.
        if (bakedBytes_ <= budget_) break;
        Release(it->first, it->second.texture);
        shapes_.erase(it);
    }
}

void TextureCache::Clear() {
    for (auto& [key, entry] : shapes_) device_.DestroyTexture(entry.texture);
    for (auto& [path, texture] : files_) device_.DestroyTexture(texture);
    shapes_.clear();
    sizes_.clear();
    unsettled_.clear();
    files_.clear();
    bakedBytes_ = 0;
}

}  // namespace vel
