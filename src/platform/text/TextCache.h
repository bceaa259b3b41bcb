#pragma once
// Rendered text kept by what produced it, so that unchanged labels are not drawn again.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/text/TextImage.h"
#include "platform/text/TextStyle.h"

namespace vel {

/// Least recently used first out, bounded by total pixel bytes and by entry count.
class TextCache {
public:
    explicit TextCache(std::size_t maxBytes = 32u << 20, std::size_t maxEntries = 1024);

    /// The image rendered earlier for this text and style, or null.
    std::shared_ptr<const TextImage> Find(std::string_view text, const TextStyle& style);
    void Store(std::string_view text, const TextStyle& style, std::shared_ptr<const TextImage> image);
    void Clear();

    std::size_t Size() const { return entries_.size(); }
    std::size_t Bytes() const { return bytes_; }
    std::size_t Hits() const { return hits_; }
    std::size_t Misses() const { return misses_; }

    /// Every field of the style that changes pixels, with the text, as one key.
    static std::string Key(std::string_view text, const TextStyle& style);

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const TextImage> image;
    };
    void Evict();

    std::size_t maxBytes_, maxEntries_;
    std::size_t bytes_ = 0, hits_ = 0, misses_ = 0;
    std::list<Entry> order_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
};

}  // namespace vel
