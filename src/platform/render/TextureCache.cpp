#include "platform/render/TextureCache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/FieldError.h"
#include "platform/render/ShapeBaker.h"

namespace vel {

TextureCache::TextureCache(RenderDevice& device, std::size_t budgetBytes) : device_(device), budget_(budgetBytes) {}

TextureCache::~TextureCache() { Clear(); }

int TextureCache::BakeSide(float pixels) {
    int n = std::clamp(static_cast<int>(std::ceil(pixels - 1e-3f)), 1, ShapeBaker::kMaxSide);
    if (n <= 16) return n;
    // Eight steps per octave: at most 12.5% of stretch.
    int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(n))) / 8;
    return std::min((n + step - 1) / step * step, ShapeBaker::kMaxSide);
}

std::size_t TextureCache::KeyHash::operator()(const Key& key) const {
    return ShapeDescHash{}(key.shape) ^ (static_cast<std::size_t>(key.width) * 73856093u) ^
           (static_cast<std::size_t>(key.height) * 19349663u);
}

Texture TextureCache::Shape(const ShapeDesc& shape, float width, float height) {
    Key key{shape, BakeSide(std::fabs(width)), BakeSide(std::fabs(height))};
    if (auto it = shapes_.find(key); it != shapes_.end()) {
        it->second.lastFrame = frame_;
        return it->second.texture;
    }
    PixelBuffer pixels;
    try {
        pixels = ShapeBaker::Bake(shape, key.width, key.height);
    } catch (const std::exception& e) {
        Log::Errorf("render: cannot bake {}: {}", ShapeKindName(shape.kind), e.what());
        return {};
    }
    Texture texture = device_.CreateTexture(pixels);
    ++bakes_;
    bakedBytes_ += static_cast<std::size_t>(key.width) * key.height * 4;
    shapes_.emplace(std::move(key), Entry{texture, frame_});
    return texture;
}

Texture TextureCache::File(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    return files_[path] = device_.LoadPng(path);
}

void TextureCache::NextFrame() {
    Trim();
    ++frame_;
}

void TextureCache::Trim() {
    if (bakedBytes_ <= budget_) return;
    std::vector<decltype(shapes_)::iterator> old;
    for (auto it = shapes_.begin(); it != shapes_.end(); ++it)
        if (it->second.lastFrame < frame_) old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastFrame < b->second.lastFrame; });
    for (auto it : old) {
        if (bakedBytes_ <= budget_) break;
        bakedBytes_ -= static_cast<std::size_t>(it->first.width) * it->first.height * 4;
        device_.DestroyTexture(it->second.texture);
        shapes_.erase(it);
    }
}

void TextureCache::Clear() {
    for (auto& [key, entry] : shapes_) device_.DestroyTexture(entry.texture);
    for (auto& [path, texture] : files_) device_.DestroyTexture(texture);
    shapes_.clear();
    files_.clear();
    bakedBytes_ = 0;
}

}  // namespace vel
