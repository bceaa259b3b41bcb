#pragma once
// Textures made once and shared: vector shapes baked per (shape, pixel size) and PNG files per
// path. Sizes are rounded up to a few steps per octave, so a shape that is tweened in scale
// bakes a handful of times rather than every frame; the draw stretches it the rest of the way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeDesc.h"

namespace vel {

class TextureCache {
public:
    /// `device` must outlive the cache. Above `budgetBytes` of baked shapes, the ones least
    /// recently used (and not in the current frame) are released at the next NextFrame().
    explicit TextureCache(RenderDevice& device, std::size_t budgetBytes = 64u << 20);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The shape baked for drawing at about width x height pixels (at least 1x1); an empty handle
    /// and an error line if the shape cannot be baked.
    Texture Shape(const ShapeDesc& shape, float width, float height);
    /// A PNG file, loaded on first use; an empty handle (remembered) if it cannot be read.
    Texture File(const std::string& path);

    /// Marks a frame boundary and trims to the budget.
    void NextFrame();
    void Clear();

    /// The pixel size a request is baked at.
    static int BakeSide(float pixels);
    std::size_t ShapeCount() const { return shapes_.size(); }
    std::size_t BakedBytes() const { return bakedBytes_; }
    std::uint64_t Bakes() const { return bakes_; }

private:
    struct Key {
        ShapeDesc shape;
        int width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Texture texture;
        std::uint64_t lastFrame;
    };
    void Trim();

    RenderDevice& device_;
    std::size_t budget_;
    std::size_t bakedBytes_ = 0;
    std::uint64_t frame_ = 0, bakes_ = 0;
    std::unordered_map<Key, Entry, KeyHash> shapes_;
    std::unordered_map<std::string, Texture> files_;
};

}  // namespace vel
