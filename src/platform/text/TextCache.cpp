/*
 * Keeps rendered text images in a list ordered by last use, with a hash map from key to list
 * position. Find and Store stamp an entry with the current frame and put it at the front; Evict
 * removes from the back. The list, the map and bytes_ must change together.
 */
#include "platform/text/TextCache.h"

#include <cstring>

namespace vel {
namespace {

template <class T> void Append(std::string& key, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

}  // namespace

TextCache::TextCache(std::size_t maxBytes, std::size_t maxEntries) : maxBytes_(maxBytes), maxEntries_(maxEntries) {}

// The style fields come first and the text last, so no separator is needed. Fields that have no
// effect are written as 0: two best-fit styles with pixel sizes 20 and 30 but otherwise equal
// share one image.
std::string TextCache::Key(std::string_view text, const TextStyle& s) {
    std::string key;
    key.reserve(text.size() + 64);
    Append(key, static_cast<int>(s.language));
    Append(key, s.bestFit ? 0 : s.pixelSize);
    for (float c : {s.color.r, s.color.g, s.color.b, s.color.a}) Append(key, c);
    Append(key, static_cast<int>(s.align));
    Append(key, static_cast<int>(s.verticalAlign));
    Append(key, s.boxWidth);
    Append(key, s.boxHeight);
    Append(key, s.wrap);
    Append(key, s.lineSpacing);
    Append(key, s.bestFit);
    Append(key, s.bestFit ? s.minSize : 0);
    Append(key, s.bestFit ? s.maxSize : 0);
    key.append(text);
    return key;
}

std::shared_ptr<const TextImage> TextCache::Find(std::string_view text, const TextStyle& style) {
    auto it = entries_.find(Key(text, style));
    if (it == entries_.end()) {
        ++misses_;
        return nullptr;
    }
    ++hits_;
    it->second->frame = frame_;
    // splice moves the node without invalidating the iterator held in the map.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->image;
}

void TextCache::Store(std::string_view text, const TextStyle& style, std::shared_ptr<const TextImage> image) {
    std::string key = Key(text, style);
    if (auto it = entries_.find(key); it != entries_.end()) {
        bytes_ -= it->second->image->Bytes();
        order_.erase(it->second);
        entries_.erase(it);
    }
    // The image must not be null, and its size is read before the pointer is moved away.
    bytes_ += image->Bytes();
    order_.push_front({key, std::move(image), frame_});
    entries_.emplace(std::move(key), order_.begin());
    Evict();
}

void TextCache::Evict() {
    // Entries used this frame are all at the front, so the first one met at the back ends the
    // eviction: a label drawn this frame must keep its pixels until the frame is presented.
    while (!order_.empty() && order_.back().frame != frame_ &&
           (bytes_ > maxBytes_ || order_.size() > maxEntries_)) {
        bytes_ -= order_.back().image->Bytes();
        // The key lives in the list entry, so the map is cleaned before the entry is popped.
        entries_.erase(order_.back().key);
        order_.pop_back();
    }
}

// Advancing first makes the finished frame's entries evictable: with room for two, three images
// stored in one frame all stay until here, then the oldest goes.
void TextCache::NextFrame() {
    ++frame_;
    Evict();
}

void TextCache::Clear() {
    order_.clear();
    entries_.clear();
    bytes_ = 0;
}

}  // namespace vel
