#pragma once
// Rendered text kept by what produced it, so that unchanged labels are not drawn again.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/text/TextImage.h"
#include "platform/text/TextStyle.h"

namespace vel {

/// Least recently used first out, bounded by total pixel bytes and by entry count. An image found
/// or stored since the last NextFrame() is never evicted, since the frame may still draw it: the
/// cache may then stay over its budget until the next frame.
class TextCache {
public:
    static constexpr std::size_t kDefaultMaxBytes = 4u << 20;
    explicit TextCache(std::size_t maxBytes = kDefaultMaxBytes, std::size_t maxEntries = 1024);

    /// The image rendered earlier for this text and style, or null.
    std::shared_ptr<const TextImage> Find(std::string_view text, const TextStyle& style);
    void Store(std::string_view text, const TextStyle& style, std::shared_ptr<const TextImage> image);
    void Clear();
    /// A new frame begins: images drawn before it may be evicted again.
    void NextFrame();

    std::size_t Size() const { return entries_.size(); }
    std::size_t Bytes() const { return bytes_; }
    std::size_t Hits() const { return hits_; }
    std::size_t Misses() const { return misses_; }
    std::size_t MaxBytes() const { return maxBytes_; }

    /// Every field of the style that changes pixels, with the text, as one key.
    static std::string Key(std::string_view text, const TextStyle& style);

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const TextImage> image;
        std::uint64_t frame;  // the last frame that found or stored it
    };
    void Evict();

    std::size_t maxBytes_, maxEntries_;
    std::size_t bytes_ = 0, hits_ = 0, misses_ = 0;
    std::uint64_t frame_ = 0;
    std::list<Entry> order_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
};

}  // namespace vel
