#pragma once
// Where lines and words may break, by ICU's rules for each language (Thai by dictionary,
// Japanese never before 。 and other closing marks).
#include <cstddef>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/text/TextLanguage.h"

namespace vel {

/// Keeps one ICU iterator per language and kind. Not thread-safe.
class TextBreaker {
public:
    TextBreaker();
    ~TextBreaker();
    TextBreaker(const TextBreaker&) = delete;
    TextBreaker& operator=(const TextBreaker&) = delete;

    /// Byte offsets, strictly inside the text, where a new line may start.
    std::vector<std::size_t> LineBreaks(std::string_view utf8, TextLanguage language);
    /// Byte offsets, strictly inside the text, where one word (or space, or mark) meets the next.
    std::vector<std::size_t> WordBoundaries(std::string_view utf8, TextLanguage language);

    /// Characters a line must not start with even when a too-long word is cut by force
    /// (closing brackets and full stops such as 。, small kana, ...).
    static bool ForbiddenAtLineStart(char32_t codePoint);

private:
    struct Iterators;
    std::unique_ptr<Iterators> iterators_;
};

}  // namespace vel
