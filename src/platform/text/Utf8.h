#pragma once
// UTF-8 walking for the text layer: code points with their byte offsets.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vel {

struct CodePoint {
    char32_t value;
    std::size_t begin, end;  ///< byte range in the UTF-8 text
};

/// Every code point of `text`; ill-formed bytes read as U+FFFD, one per bad sequence.
std::vector<CodePoint> DecodeUtf8(std::string_view text);
/// Byte offset of the first ill-formed sequence, or npos when `text` is valid UTF-8.
std::size_t FindInvalidUtf8(std::string_view text);
/// `text` with each ill-formed sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

}  // namespace vel
