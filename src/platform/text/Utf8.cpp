/*
 * Walks UTF-8 text with ICU and hands each code point or ill-formed sequence to a visitor with its
 * byte range. Decoding, finding the first bad sequence and replacing bad ones all use this one
 * walk, so they agree on where each sequence begins and ends.
 */
#include "platform/text/Utf8.h"

#include <unicode/utf8.h>

namespace vel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

template <class F> void Walk(std::string_view text, F&& visit) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        int32_t start = i;
        UChar32 c;
        // Moves i past the sequence and sets c negative when it is ill-formed, which is what the
        // visitors test for.
        U8_NEXT(s, i, length, c);
        visit(c, static_cast<std::size_t>(start), static_cast<std::size_t>(i));
    }
}

}  // namespace

std::vector<CodePoint> DecodeUtf8(std::string_view text) {
    std::vector<CodePoint> out;
    // Enough for the worst case, as a code point takes at least one byte.
    out.reserve(text.size());
    Walk(text, [&](UChar32 c, std::size_t b, std::size_t e) {
        out.push_back({c < 0 ? kReplacement : static_cast<char32_t>(c), b, e});
    });
    return out;
}

std::size_t FindInvalidUtf8(std::string_view text) {
    std::size_t bad = std::string_view::npos;
    Walk(text, [&](UChar32 c, std::size_t b, std::size_t) {
        if (c < 0 && bad == std::string_view::npos) bad = b;
    });
    return bad;
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Walk(text, [&](UChar32 c, std::size_t b, std::size_t e) {
        if (c >= 0) out.append(text.substr(b, e - b));
        else out.append("\xEF\xBF\xBD");
    });
    return out;
}

}  // namespace vel
