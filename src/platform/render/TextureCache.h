#pragma once
// Textures made once and shared: vector shapes baked per (shape, pixel size) and PNG files per
// path. A shape is baked at the size it is drawn, rounded to whole pixels, so it is drawn without
// scaling. A size that keeps changing (a scale tween) is not baked every frame: it borrows the
// nearest bake of the same shape within an eighth of its size, stretched, and is baked at its own
// size once it has held for kSettleFrames frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/render/ShapeDesc.h"

namespace vel {

class TextureCache {
public:
    /// Frames a new drawn size must hold before it gets its own bake.
    static constexpr int kSettleFrames = 3;
    /// How far a borrowed bake may be stretched while a size is still changing.
    static constexpr float kMaxStretch = 1.125f;

    /// `device` must outlive the cache. Above `budgetBytes` of baked shapes, the ones least
    /// recently used (and not in the current frame) are released at the next NextFrame().
    explicit TextureCache(RenderDevice& device, std::size_t budgetBytes = 64u << 20);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The shape baked for drawing at width x height pixels (at least 1x1): at that size, or a
    /// nearby one while the size is unsettled. An empty handle and an error line if the shape
    /// cannot be baked.
    Texture Shape(const ShapeDesc& shape, float width, float height);
    /// A PNG file, loaded on first use; an empty handle (remembered) if it cannot be read.
    Texture File(const std::string& path);

    /// Marks a frame boundary and trims to the budget.
    void NextFrame();
    void Clear();

    /// The whole-pixel side a drawn side is baked at.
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
    struct Size {
        int width, height;
        bool operator==(const Size&) const = default;
    };
    const Entry* Borrow(const Key& key);
    Texture Bake(Key key);
    void Release(const Key& key, Texture texture);
    void Trim();

    RenderDevice& device_;
    std::size_t budget_;
    std::size_t bakedBytes_ = 0;
    std::uint64_t frame_ = 0, bakes_ = 0;
    std::unordered_map<Key, Entry, KeyHash> shapes_;
    std::unordered_map<ShapeDesc, std::vector<Size>, ShapeDescHash> sizes_;  // the bakes of each shape
    struct Unsettled {
        std::uint64_t firstFrame, lastFrame;
    };
    std::unordered_map<Key, Unsettled, KeyHash> unsettled_;  // drawn sizes without a bake of their own
    std::unordered_map<std::string, Texture> files_;
};

}  // namespace vel
